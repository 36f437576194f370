#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The system colours the controls paint with, taken from the widget's palette so they follow the
// desktop's colour scheme.
namespace SystemColors {

inline QColor BtnFace(const QWidget *widget) { return widget->palette().color(QPalette::Button); }
inline QColor BtnShadow(const QWidget *widget) { return widget->palette().color(QPalette::Dark); }
inline QColor BtnHighlight(const QWidget *widget) { return widget->palette().color(QPalette::Light); }
inline QColor Window(const QWidget *widget) { return widget->palette().color(QPalette::Base); }
inline QColor WindowText(const QWidget *widget) { return widget->palette().color(QPalette::Text); }
inline QColor WindowFrame(const QWidget *widget) { return widget->palette().color(QPalette::Shadow); }
inline QColor Highlight(const QWidget *widget) { return widget->palette().color(QPalette::Highlight); }
inline QColor HighlightText(const QWidget *widget) { return widget->palette().color(QPalette::HighlightedText); }
inline QColor AppWorkSpace(const QWidget *widget) { return widget->palette().color(QPalette::Mid); }
inline QColor GrayText(const QWidget *widget)
{
    return widget->palette().color(QPalette::Disabled, QPalette::Text);
}

// The light grey of alternate rows.
inline QColor AltRow() { return QColor(231, 231, 231); }

} // namespace SystemColors

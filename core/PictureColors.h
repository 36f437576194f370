#pragma once

#include <QColor>

// The system colours the question pictures are drawn in: one fixed table (the standard desktop
// scheme the exam files were made with), so a printed or exported picture looks the same on
// every desktop theme.
namespace PictureColors {

inline QColor BtnFace() { return QColor(236, 233, 216); }
inline QColor BtnShadow() { return QColor(172, 168, 153); }
inline QColor BtnHighlight() { return QColor(255, 255, 255); }
inline QColor ThreeDLight() { return QColor(241, 239, 226); }
inline QColor ThreeDDkShadow() { return QColor(113, 111, 100); }
inline QColor Window() { return QColor(255, 255, 255); }
inline QColor WindowText() { return QColor(0, 0, 0); }
inline QColor InactiveCaption() { return QColor(122, 150, 223); }
inline QColor InactiveCaptionText() { return QColor(216, 228, 248); }
inline QColor AppWorkSpace() { return QColor(128, 128, 128); }
inline QColor AlternateRow() { return QColor(231, 231, 231); }

} // namespace PictureColors

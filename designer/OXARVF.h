#pragma once

#include "DesignerSeams.h"

#include <RVStyle.h>
#include <RichTextEditor.h>

#include <QObject>
#include <QPointer>

#include <functional>

class QMimeData;
class RichTextPagedView;

// The formatting controller of the Designer's rich-text editors: the editor that has the focus
// binds itself here, and the main window's formatting, clipboard and undo commands work on that
// editor through it. New formatting selects or appends styles in the shared style table; the
// built-in styles never change. The controller reports the formatting at the caret back, so the
// Formatting toolbar follows it, and keeps the paste rules of every editor it has bound.
class TRVFControl : public QObject, public IFormatControl
{
    Q_OBJECT

public:
    // The editor tag of plain-text-only editors.
    static constexpr int PlainTextTag = -100;

    // Font command codes.
    enum FontCode { fcArial = 0, fcCourier = 1, fcBold = 2, fcItalic = 3, fcUnderline = 4, fcSuperscript = 5,
                    fcSubscript = 6, fcSize = 7 };
    // Paragraph command codes.
    enum ParaCode { pcAlign = 1, pcIndentMore = 2, pcIndentLess = 3, pcIndentFirst = 4, pcIndentNone = 5 };
    // Text operation codes.
    enum TextCode { toUndo = 1, toCut = 2, toCopy = 3, toPaste = 4, toDelete = 5, toSelectAll = 6, toRedo = 7 };

    explicit TRVFControl(TRVStyle &styles, QObject *parent = nullptr);
    ~TRVFControl() override;

    // The focused editor; tag -100 makes it plain text only.
    void BindEditor(RichTextEditor *editor, int tag);
    void Detach();
    void ForgetEditor() override { Detach(); }

    bool IsBound() const { return m_bound && m_editor; }
    bool CanFormat() const { return IsBound() && !m_plainText; }
    bool PlainText() const { return m_plainText; }
    bool Busy() const { return m_busy; }
    RichTextEditor *Editor() const { return m_editor; }
    quint8 Alignment() const { return m_alignment; }

    // checked: the on/off choice of the toggling codes.
    void ApplyFontCommand(int code, bool checked);
    void ApplyParaCommand(int code, quint8 alignment);
    void ApplyListCommand(bool checked, int listNo);
    void ExecuteTextOperation(int code);
    // The selected paragraphs become one, their texts separated by single spaces, pictures and
    // tables left out; one undo step.
    void MergeParagraphs();
    // Whether the bound editor has something to undo, to redo, a selection.
    bool CanUndo() const;
    bool CanRedo() const;
    bool HasSelection() const;

    void PublishFontState();
    void PublishParaState();
    void PublishListState();

    // The paste rules, as every bound editor applies them to what arrives (clipboard,
    // middle-click, drop): a picture is refused with a warning; a plain-text editor takes the
    // text on one line.
    RichTextEditor::PasteDecision pasteDecision(RichTextEditor &editor, const QMimeData &source);
    // The warning for pasted or dropped data that holds RTF the editor cannot read and no text.
    static QString RtfRefusedText(const QString &reason);

    // The main window's side.
    std::function<void(const TFontInfo &style)> OnFontState;
    std::function<void(quint8 alignment)> OnParaState;
    std::function<void(bool inNumbering, bool inBullets)> OnListState;
    std::function<int()> OnGetFontSizeIndex;
    std::function<void()> OnBound;
    // Focus that moves to such a widget (the Formatting toolbar's combo boxes) keeps the editor bound.
    std::function<bool(QWidget *widget)> KeepsBinding;
    // The window that owns the warning boxes.
    QWidget *BoxOwner = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool canApply() const { return CanFormat() && !m_busy; }
    // Readies the bound editor for an edit at its caret (a text it shows in part is taken whole
    // first); false when the edit must not go ahead.
    bool prepareEdit();
    // The view of the long cell that holds the bound editor's caret, which shows its text in
    // part: selecting and copying work on the view's selection. nullptr for any other place.
    RichTextPagedView *pagedView() const;
    // Formats the editor again after a change; a table editor's text-question frame repaints
    // its choice buttons.
    void refreshAfterFormat();

    TRVStyle &m_styles;
    QPointer<RichTextEditor> m_editor;
    // The bound editor as the object the filter watches. The filter sees the editor's last focus
    // change while it is being destroyed, when it is no longer a RichTextEditor, so it compares
    // and detaches through this.
    QPointer<QObject> m_watched;
    QList<QPointer<RichTextEditor>> m_known;
    QList<QMetaObject::Connection> m_connections;
    bool m_bound = false;
    bool m_plainText = false;
    bool m_busy = false;
    quint8 m_alignment = 0;
};

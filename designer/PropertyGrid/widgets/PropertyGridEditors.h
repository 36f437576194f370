#pragma once

#include <AnsiPlainTextEdit.h>
#include <PropertyGridHost.h>

#include <QAbstractListModel>
#include <QFont>
#include <QLineEdit>
#include <QListView>

class TCustomInspector;

// The single-line in-place editor: flat, without a border, a child of the inspector's viewport.
// Its keys go to the inspector first; a key the inspector consumed still gives its text and
// the clipboard keys to the editor. Text the single-byte code page cannot hold is refused.
class InspectorLineEdit : public QLineEdit, public InspectorEditor
{
    Q_OBJECT

public:
    InspectorLineEdit(QWidget *parent, TCustomInspector &inspector);

    QString text() const override { return QLineEdit::text(); }
    void setText(const QString &text) override;
    bool isModified() const override { return QLineEdit::isModified(); }
    void setModified(bool value) override { QLineEdit::setModified(value); }
    void clearUndo() override;
    bool hasFocus() const override { return QLineEdit::hasFocus(); }
    void takeFocus(bool selectText) override;
    void selectAllText() override { selectAll(); }
    void setReadOnly(bool value) override { QLineEdit::setReadOnly(value); }
    void setLook(bool fixedValue, bool disabled) override;
    void setMaxLength(int value) override { QLineEdit::setMaxLength(value); }
    void setBounds(const QRect &rect) override;
    void release() { m_released = true; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TCustomInspector &m_inspector;
    bool m_muted = false;
    bool m_released = false;
};

// The multi-line in-place editor: word-wrapped, Enter is not a line break. It takes what the
// single-byte code page holds by every way in (AnsiPlainTextEdit).
class InspectorMemo : public AnsiPlainTextEdit, public InspectorEditor
{
    Q_OBJECT

public:
    InspectorMemo(QWidget *parent, TCustomInspector &inspector);

    QString text() const override { return toPlainText(); }
    void setText(const QString &text) override;
    bool isModified() const override { return document()->isModified(); }
    void setModified(bool value) override { document()->setModified(value); }
    void clearUndo() override { document()->clearUndoRedoStacks(); }
    bool hasFocus() const override { return AnsiPlainTextEdit::hasFocus(); }
    void takeFocus(bool selectText) override;
    void selectAllText() override { selectAll(); }
    void setReadOnly(bool value) override { AnsiPlainTextEdit::setReadOnly(value); }
    void setLook(bool fixedValue, bool disabled) override;
    void setMaxLength(int) override { }
    void setBounds(const QRect &rect) override;
    void release() { m_released = true; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Takes a move after a drag of the selection as the release the drag kept (MissedRelease.h).
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TCustomInspector &m_inspector;
    bool m_muted = false;
    bool m_released = false;
};

// The entries of the drop-down list as an item model: each row reads its entry where the list
// lives, so that a list of millions of entries (a file's sections) costs nothing a row.
class InspectorListEntries : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(const InspectorEntries &entries);
    // Entries that are font names are drawn each in its own font, else in font.
    void setInOwnFont(bool value, const QFont &font);
    QString entry(int row) const { return m_entries.At(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    InspectorEntries m_entries;
    QFont m_font;
    bool m_inOwnFont = false;
};

// The drop-down list of the selected row: a top-level popup that takes the focus while open.
// Typing searches its entries; Enter, F4 and Alt+arrows apply, Esc closes.
class TJvPopupListBox : public QListView, public InspectorList
{
    Q_OBJECT

public:
    explicit TJvPopupListBox(TCustomInspector &inspector);

    void setEntries(const InspectorEntries &entries) override;
    int entryCount() const override { return m_entries->rowCount(); }
    int count() const { return entryCount(); }
    QString entry(int index) const override { return m_entries->entry(index); }
    int currentIndex() const override { return currentRow(); }
    void setCurrentIndex(int index) override;
    // The row of the current entry, -1 when there is none.
    int currentRow() const { return QListView::currentIndex().row(); }
    void showAt(const QRect &screenRect) override;
    void hideList() override;
    void pressAt(QPoint screenPoint) override;
    void setEntriesInOwnFont(bool value) override;
    void release() { m_released = true; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TCustomInspector &m_inspector;
    InspectorListEntries *m_entries;
    bool m_hiding = false;
    bool m_released = false;
};

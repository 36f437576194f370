#pragma once

#include <RVDocument.h>
#include <RVStyle.h>

#include <QByteArray>
#include <QMarginsF>
#include <QTextEdit>

#include <functional>
#include <optional>

// A rich-text view: shows documents of the native format through the QTextDocument bridge,
// with the visual formats of the style table it is given. The view keeps the bytes it loaded,
// so that a document it could only read in part is written back as it came.
class RichTextView : public QTextEdit
{
    Q_OBJECT

public:
    // The style table must outlive the view; editors may append styles to it.
    RichTextView(TRVStyle &styles, QWidget *parent);

    TRVStyle &styles() const { return *m_styles; }
    void setStyles(TRVStyle &styles);

    // Replaces the content with the stored document; answers whether the whole document could
    // be read. What could be read is shown either way.
    bool loadDocument(const QByteArray &bytes);
    void setRVDocument(const RVDocument &document);
    // Appends a stored document at the end, starting a new paragraph.
    bool appendDocument(const QByteArray &bytes);
    void clearDocument();

    // The stored form of the content: the loaded bytes while nothing was changed, else the
    // content written anew. throws EWriteError
    QByteArray saveDocument();
    RVDocument rvDocument();

    bool isLoadComplete() const { return m_isLoadComplete; }

    // Margins of the text inside the view, in pixels. They live in the document's root frame,
    // which every load makes anew, so the view sets them again after each load. Setting them is
    // not an edit: it leaves no undo step and no modification (and forgets the undo history).
    void setTextMargins(const QMarginsF &margins);

protected:
    void keepOriginal(const QByteArray &bytes, bool isComplete);
    // Whether the text is as loaded from stored bytes, which then are originalBytes().
    bool isAsLoaded() const;
    const QByteArray &originalBytes() const { return m_originalBytes; }
    // Fills the document anew through load with Qt's undo record off, which drops the record (a
    // load recorded would hold a long text twice), and sets the margins again.
    void fillUnrecorded(const std::function<void()> &load);
    // The content is being replaced from outside: undo steps kept beside Qt's record go with it.
    virtual void forgetUndoSteps() {}
    // Takes a move after a drag of the selection as the release the drag kept (MissedRelease.h).
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Runs load, which fills the document anew, as a load that leaves no undo step and no
    // modification, with the caret at the start.
    void replaceContent(const std::function<void()> &load);
    void applyTextMargins();
    bool isEmptyAndUnchanged() const;

    TRVStyle *m_styles;
    std::optional<QMarginsF> m_textMargins;
    QByteArray m_originalBytes;
    bool m_hasOriginal = false;
    bool m_isLoadComplete = true;
};

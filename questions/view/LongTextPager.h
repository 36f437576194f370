#pragma once

#include <RVColors.h>
#include <RVStyle.h>

#include <QObject>
#include <QPointer>
#include <QTextTable>

#include <memory>
#include <vector>

class QByteArray;
class QTextCursor;
class QTextDocument;
class RVPagedDocument;

// One stored text too long to be laid out whole in a pane's table cell: the cell holds its
// first part, and further parts are appended at the cell's end on request, so that showing it
// costs time and memory in proportion to what has been shown. While parts remain, an ellipsis
// paragraph ends the cell. The text itself is kept compactly beside the pane.
class PagedCellText
{
public:
    // Characters and paragraphs of the first part; later parts grow with what is shown, so that
    // the layouts of a long read add up to a multiple of its length.
    static constexpr qsizetype PartCharacters = 40000;
    static constexpr qsizetype PartParagraphs = 200;

    // The table is the document's; its last cell is the one shown in.
    PagedCellText(std::unique_ptr<RVPagedDocument> document, QTextTable *table, const TRVStyle &styles,
                  TColor color);
    ~PagedCellText();
    PagedCellText(const PagedCellText &) = delete;
    PagedCellText &operator=(const PagedCellText &) = delete;

    bool isComplete() const;
    // The position of the plain text up to which the cell shows the text.
    qsizetype shownEnd() const { return m_shownEnd; }
    const RVPagedDocument &document() const { return *m_document; }
    // The cell, or an invalid one when its table is gone.
    QTextTableCell cell() const;
    // A cursor at the end of the text the cell shows (before the ellipsis).
    QTextCursor shownEndCursor() const;
    // Appends the next part at the cell's end; nothing when the text is complete.
    void appendPart();
    // Appends at once what the cell needs to show the text up to position (a shown end of the
    // same text earlier); nothing when it shows that much already.
    void showUpTo(qsizetype position);

private:
    // The end of the part from start on: at a step, at most characters characters or paragraphs
    // paragraphs past start; the paragraphs that end inside it.
    std::pair<qsizetype, qsizetype> partEnd(qsizetype start, qsizetype characters, qsizetype paragraphs) const;
    // Appends the text from the shown end to end, which holds ended paragraph ends.
    void appendUpTo(qsizetype end, qsizetype ended);
    void removeEllipsis();
    void appendEllipsis();

    std::unique_ptr<RVPagedDocument> m_document;
    QPointer<QTextTable> m_table;
    TRVStyle m_styles;
    TColor m_color;
    qsizetype m_shownEnd = 0;
    qsizetype m_shownParagraphs = 0;
    bool m_hasEllipsis = false;
};

// The long texts of one pane's document. The pane creates it as a child of its document; the
// display tables built in that document then show a long stored text a part at a time (see
// appendBlockTable), and the pane asks for more as it scrolls.
class LongTextPager : public QObject
{
    Q_OBJECT

public:
    explicit LongTextPager(QTextDocument &document);
    ~LongTextPager() override;

    // The pager of a document, or nullptr when its pane shows every text whole.
    static LongTextPager *of(const QTextDocument &document);

    // Inserts a display table as CreateBlockTable does when block is long enough to be paged,
    // showing the first part; nullptr (and nothing inserted) when it is not.
    QTextTable *appendBlockTable(QTextCursor &cursor, const QByteArray &block, bool singleCell, TColor textColor,
                                 const TRVStyle &styles);
    // Forgets the texts (their tables are going).
    void clear();
    // How far each text is shown, in order, to show the same texts as far again after the pane
    // was built anew (see showAsFar).
    struct ShownExtent
    {
        qsizetype length = 0;
        qsizetype shownEnd = 0;
    };
    std::vector<ShownExtent> shownExtents() const;
    // Shows each text at least as far as the extent of the same place in extents, where that
    // extent is of a text of the same length; texts added since (an explanation shown with the
    // answer) keep their first part.
    void showAsFar(const std::vector<ShownExtent> &extents);
    const std::vector<std::unique_ptr<PagedCellText>> &texts() const { return m_texts; }

    // A document counts as long as the paged view counts it; tests may lower the limit (in items
    // or characters; 0 restores the default) to show paging on a small text.
    static void setLongLimitForTesting(qsizetype limit);
    static bool isLong(const RVPagedDocument &document);

private:
    std::vector<std::unique_ptr<PagedCellText>> m_texts;
};

#pragma once

#include "PartWindow.h"

#include <RVColors.h>
#include <RVHelpers.h>
#include <RVStyle.h>

#include <QObject>
#include <QPointer>
#include <QTextTable>

#include <deque>
#include <memory>
#include <vector>

class QByteArray;
class QTextCursor;
class QTextDocument;
class RVPagedDocument;

// One stored text too long to be laid out whole in a pane's table cell: the cell shows a window
// of a few consecutive parts of it, and the pane moves the window as the reader scrolls, adding a
// part at one end and dropping parts far from the view at the other. An ellipsis paragraph stands
// where text is left out, above as well as below. Parts are fixed for the text (each starts at a
// step, see RVPagedDocument), so a window reached from below holds what it held when reached from
// above; showing a part costs time and memory in proportion to the part, at any place in the
// text. The text itself is kept compactly beside the pane.
class PagedCellText : public PartWindow
{
public:
    // Characters and paragraphs a part holds at most.
    static constexpr qsizetype PartCharacters = 40000;
    static constexpr qsizetype PartParagraphs = 200;

    // Lowers the size of the parts of texts made from now on (0 restores the default), so that a
    // test steps through many parts of a text of a few thousand paragraphs. Tests only.
    static void setPartLimitsForTesting(qsizetype paragraphs, qsizetype characters);

    // The table is the document's; its last cell is the one shown in. It shows nothing until a
    // part is appended or shown.
    PagedCellText(std::unique_ptr<RVPagedDocument> document, QTextTable *table, const TRVStyle &styles,
                  TColor color);
    ~PagedCellText() override;

    qsizetype partCount() const override { return qsizetype(m_partStarts.size()) - 1; }
    qsizetype firstPart() const override { return m_firstPart; }
    qsizetype endPart() const override { return m_firstPart + qsizetype(m_shownLengths.size()); }
    int windowStart() const override;
    // The positions of the plain text from which and up to which the cell shows the text.
    qsizetype shownStart() const { return m_partStarts[m_firstPart]; }
    qsizetype shownEnd() const { return m_partStarts[endPart()]; }
    // The part that holds position (the last one for the text's end).
    qsizetype partAt(qsizetype position) const;
    const RVPagedDocument &document() const { return *m_document; }
    // The cell, or an invalid one when its table is gone.
    QTextTableCell cell() const;
    // A cursor at the first character of the index-th shown part (after the ellipsis above and
    // after the paragraph break that starts the part), and one at the end of the text the cell
    // shows (before the ellipsis below); null when the table is gone.
    QTextCursor partStartCursor(qsizetype index) const override;
    QTextCursor shownEndCursor() const override;
    // Moves the window by a part: appends the part after it, or puts the part before it above
    // it; nothing at the text's end (start).
    void appendPart() override;
    void prependPart() override;
    // Drops the first (last) shown part; nothing when one part is shown.
    void dropFirstPart() override;
    void dropLastPart() override;
    // Shows the parts from first up to end alone.
    void showParts(qsizetype first, qsizetype end) override;

private:
    bool startsParagraph(qsizetype part) const;
    // The part as a document of the model, its first item continuing the paragraph of the
    // cursor's block when continues.
    void insertPart(QTextCursor &cursor, qsizetype part, bool continues);
    // The position of the cell's first character that is not the ellipsis above.
    int contentStart() const;
    void removeEllipsisAbove();
    // The ellipsis above carries the numbering of the lists in the text it stands for, so that
    // a list goes on numbering in the shown parts as in the whole text.
    void insertEllipsisAbove();
    void setListCountsAbove(qsizetype position);
    void removeEllipsisBelow();
    void appendEllipsisBelow();

    std::unique_ptr<RVPagedDocument> m_document;
    QPointer<QTextTable> m_table;
    TRVStyle m_styles;
    TColor m_color;
    // Where each part starts, and the text's end; the paragraph ends inside each part.
    std::vector<qsizetype> m_partStarts;
    std::vector<qsizetype> m_partParagraphEnds;
    qsizetype m_firstPart = 0;
    // The characters of the document that each shown part takes, its starting paragraph break
    // included.
    std::deque<int> m_shownLengths;
    bool m_hasEllipsisAbove = false;
    bool m_hasEllipsisBelow = false;
};

// The long texts of one pane's document. The pane creates it as a child of its document; the
// display tables built in that document then show a long stored text a part at a time (see
// appendBlockTable), and the pane moves each text's window of parts as it scrolls.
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
                                 const TRVStyle &styles, qreal labelWidth = ChoiceColumnWidth);
    // Forgets the texts (their tables are going).
    void clear();
    // Forgets the texts whose tables stand between the positions (they are going).
    void forgetTextsIn(int from, int to);
    // Which parts each text shows, in order, to show the same parts again after the pane was
    // built anew (see showWindows).
    struct ShownWindow
    {
        qsizetype length = 0;
        qsizetype firstPart = 0;
        qsizetype endPart = 0;
    };
    std::vector<ShownWindow> shownWindows() const;
    // Shows in each text the parts of the window of the same place in windows, where that
    // window is of a text of the same length; texts added since (an explanation shown with the
    // answer) keep their first part.
    void showWindows(const std::vector<ShownWindow> &windows);
    // Shows the first (last) part of every text, for a move to the pane's start (end).
    void showStarts();
    void showEnds();
    const std::vector<std::unique_ptr<PagedCellText>> &texts() const { return m_texts; }

    // A document counts as long as the paged view counts it; tests may lower the limit (in items
    // or characters; 0 restores the default) to show paging on a small text.
    static void setLongLimitForTesting(qsizetype limit);
    static bool isLong(const RVPagedDocument &document);

private:
    std::vector<std::unique_ptr<PagedCellText>> m_texts;
};

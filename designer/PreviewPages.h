#pragma once

#include <PagedPrint.h>

#include <QPainter>
#include <QPicture>
#include <QRectF>

#include <functional>
#include <map>
#include <vector>

struct PrintedPieces;
class QPrinter;
class QTextDocument;

// The pages of the print preview, made through the same page flow as printing. One pass over
// the flow counts the pages and notes where each printed piece starts, keeping none but the
// first few; a page asked for later is laid out again from the start of a piece at or shortly
// before its own (where the flow can begin afresh), and only the pages around it are kept, as
// drawings in the pixels the text is laid out in.
class PreviewPages : public IPageSink
{
public:
    // Prints the pieces named on the printer: the document controller's printing of the file.
    // false when it stopped early. throws what rendering throws
    using PrintFunction = std::function<bool(PagedPrinter &printer, const PrintedPieces &pieces)>;
    // Pages kept before and after the page asked for.
    static constexpr int KeptBefore = 2;
    static constexpr int KeptAfter = 6;
    // A piece's start is noted only where it lies at least this many pages after the last one
    // noted, so that a file of millions of one-page pieces needs no note for each: a page asked
    // for is laid out again from fewer than this many pages before its own piece.
    static constexpr int NotedStartStep = 16;

    // The printer gives the paper and margins; footer (may be null) goes at every page's foot.
    // Both must outlive the pages.
    PreviewPages(QPrinter &printer, QTextDocument *footer, PrintFunction print);
    PreviewPages(const PreviewPages &) = delete;
    PreviewPages &operator=(const PreviewPages &) = delete;
    ~PreviewPages() override;

    // The pass over the whole flow. throws EOXAException (the pages cannot be made) and what
    // rendering throws
    void Count();
    int PageCount() const { return m_pageCount; }
    // The drawing of a page (from 0), laid out again when it is not kept; an empty drawing out
    // of range. throws as Count
    const QPicture &Page(int index);
    // A kept page's drawing; null when the page is not kept.
    const QPicture *KeptPage(int index) const;
    int KeptPageCount() const { return int(m_kept.size()); }
    // The pieces the counting pass printed.
    int PieceCount() const { return m_pieceCount; }
    // The pages laid out by the passes so far, the counting one included.
    qint64 PagesLaidOut() const { return m_pagesLaidOut; }

    // The sheet of paper and the part of it the drawings fill, in the drawings' pixels.
    QRectF PaperRect() const { return m_paper; }
    QRectF PrintableRect() const { return m_printable; }
    // The drawings' pixels per inch.
    static qreal Resolution();

    QPainter *BeginPage(int page) override;
    bool EndPage(int page) override;

private:
    // A noted start: a piece and its first page.
    struct PieceStart
    {
        int piece;
        int page;
    };

    // Prints from the noted start's first page on, keeping the pages [keepFrom, keepTo]; to the
    // end when untilEnd, else only until keepTo is done.
    void pass(const PieceStart &start, int keepFrom, int keepTo, bool untilEnd);

    QPrinter &m_printer;
    QTextDocument *m_footer;
    PrintFunction m_print;
    QRectF m_paper;
    QRectF m_printable;
    // The noted starts, in order.
    std::vector<PieceStart> m_starts;
    int m_pieceCount = 0;
    std::map<int, QPicture> m_kept;
    int m_pageCount = 0;
    qint64 m_pagesLaidOut = 0;
    // The pass under way: the page its first page is, the pages it keeps, whether it stops.
    int m_passStart = 0;
    int m_keepFrom = 0;
    int m_keepTo = -1;
    bool m_untilEnd = true;
    QPicture m_drawing;
    QPainter m_painter;
};

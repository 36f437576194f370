/*
 * Builds the score report as a QTextDocument from ScoreReportData and prints it or saves it as
 * RTF. BuildScoreReportDocument empties the document and writes, through one ReportWriter cursor,
 * a heading, the candidate data, the chart, the scores and, when there are any, the sections. Each
 * part is a borderless table 650 pixels wide that carries its name in the ScoreReportTableName
 * property. The chart is a rendered image stored as a document resource and shown by an image
 * character of the same name, which findChart locates so that its shown size can be read or
 * shrunk. TScoreReportFrame holds the input data and a read-only view of the document, and records
 * whether a chart was built.
 */
#include "ScoreReportFrameUnit.h"

#include "ScoreChart.h"

#include <Exceptions.h>
#include <OXAUtils.h>
#include <PdfFile.h>
#include <RVDocumentBridge.h>
#include <RichTextView.h>
#include <RtfWriter.h>
#include <SafeSave.h>
#include <ScopedLayoutPutOff.h>

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The shown size of the chart picture, matching the 483 x 100 pixels ScoreReportChartImage draws
// at scale one.
constexpr int chartWidth = 483;
constexpr int chartHeight = 100;
// Every report table has this fixed width, whatever the page; printReportOn scales the page up
// when it does not fit.
constexpr int tableWidth = 650;

// All report text styles use Arial; style holds the RVFontStyle bits, 0 meaning plain.
TFontInfo textStyle(const char16_t *name, int size, int style, TColor color)
{
    TFontInfo font;
    font.StyleName = QString::fromUtf16(name);
    font.FontName = u"Arial"_s;
    font.Size = size;
    font.Style = style;
    font.Color = color;
    return font;
}

// Spacing defaults to none; only "Header" (20 after) and "Required Score" (13 before) set any.
TParaInfo paraStyle(const char16_t *name, TRVAlignment alignment, int before = 0, int after = 0)
{
    TParaInfo para;
    para.StyleName = QString::fromUtf16(name);
    para.Alignment = alignment;
    para.SpaceBefore = before;
    para.SpaceAfter = after;
    return para;
}

// Writes the report's paragraphs and tables through one cursor.
class ReportWriter
{
public:
    // The cursor starts at the document's start; the styles are held by reference, so the style
    // table must outlive the writer.
    ReportWriter(QTextDocument &document, const TRVStyle &styles)
        : m_cursor(&document)
        , m_styles(styles)
    {
    }

    QTextCursor &cursor() { return m_cursor; }

    // Text in a text style at the cursor.
    void text(const QString &value, int styleNo) { m_cursor.insertText(value, textStyleFormat(m_styles, styleNo)); }
    // The current (empty) block takes the paragraph style.
    void paragraph(int paraNo) { m_cursor.setBlockFormat(paraStyleFormat(m_styles, paraNo)); }
    // The new block also takes "Normal Text" as its character format, so an empty paragraph still
    // has the normal line height.
    void newParagraph(int paraNo) { m_cursor.insertBlock(paraStyleFormat(m_styles, paraNo), textStyleFormat(m_styles, 0)); }
    // A label in "Table Bold" followed by its value in "Normal Text".
    void label(const QString &caption, const QString &value)
    {
        text(caption, 3);
        text(value, 0);
    }

    // The table's alignment comes from the given paragraph style, so paragraph 2 ("Header",
    // centered) centers a table. Optional widths constrain the columns; without them Qt shares the
    // width.
    QTextTable *table(const QString &name, int rows, int columns, int paraNo,
                      const QList<QTextLength> &widths = {})
    {
        QTextTableFormat format;
        format.setCellPadding(0);
        format.setCellSpacing(0);
        format.setBorder(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setWidth(QTextLength(QTextLength::FixedLength, tableWidth));
        format.setAlignment(paraStyleFormat(m_styles, paraNo).alignment());
        format.setProperty(ScoreReportTableName, name);
        if (!widths.isEmpty())
            format.setColumnWidthConstraints(widths);
        QTextTable *table = m_cursor.insertTable(rows, columns, format);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                // Ten pixels between rows.
                cellFormat.setTopPadding(5);
                cellFormat.setBottomPadding(5);
                cell.setFormat(cellFormat);
            }
        }
        return table;
    }
    // Moves into a cell, whose first block takes the paragraph style.
    void enterCell(QTextTable *table, int row, int column, int paraNo)
    {
        // The cursor is placed at the cell's start, so text written next goes into that cell.
        QTextTableCell cell = table->cellAt(row, column);
        m_cursor = cell.firstCursorPosition();
        paragraph(paraNo);
        // The text layout drops the space before the first paragraph of a cell; the cell's own
        // top padding keeps it, so that the chart's labels stand level with their bars.
        const qreal spaceBefore = paraStyleFormat(m_styles, paraNo).topMargin();
        if (spaceBefore > 0) {
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            cellFormat.setTopPadding(cellFormat.topPadding() + spaceBefore);
            cell.setFormat(cellFormat);
        }
    }
    // Moves the cursor to the block after the table, where the next part is written.
    void leaveTable(QTextTable *table) { m_cursor = table->lastCursorPosition(); m_cursor.movePosition(QTextCursor::NextBlock); }

private:
    QTextCursor m_cursor;
    const TRVStyle &m_styles;
};

// A one-cell centered table: the title in "Header" with 20 pixels after it, then the exam title in
// a centered paragraph.
void addHeading(ReportWriter &w, const ScoreReportData &data)
{
    QTextTable *table = w.table(u"Heading"_s, 1, 1, 2);
    w.enterCell(table, 0, 0, 2);
    w.text(u"Examination Score Report"_s, 1);
    w.newParagraph(1);
    w.text(data.ExamTitle, 2);
    w.leaveTable(table);
}

// Three rows of two columns; the first row is merged so the candidate's name can span the full
// width.
void addMainData(ReportWriter &w, const ScoreReportData &data)
{
    QTextTable *table = w.table(u"MainData"_s, 3, 2, 2);
    table->mergeCells(0, 0, 1, 2);
    w.enterCell(table, 0, 0, 0);
    w.label(u"CANDIDATE: "_s, data.Candidate);
    w.enterCell(table, 1, 0, 0);
    w.label(u"DATE: "_s, data.DateText);
    w.enterCell(table, 1, 1, 0);
    w.label(u"TIME: "_s, data.TimeText);
    w.enterCell(table, 2, 0, 0);
    w.label(u"EXAM NUMBER: "_s, data.ExamNumber);
    w.enterCell(table, 2, 1, 0);
    w.label(u"ELAPSED TIME: "_s, data.ElapsedText);
    w.leaveTable(table);
}

// The image resource is added before the image character that names it. The left column is 110
// pixels and the chart takes the rest.
void addChart(ReportWriter &w, QTextDocument &document, const ScoreReportData &data)
{
    document.addResource(QTextDocument::ImageResource, QUrl(ScoreChartResourceName()),
                         ScoreReportChartImage(data.PassingScore, data.Score));
    QTextTable *table = w.table(u"Score Report"_s, 1, 2, 2,
                                {QTextLength(QTextLength::FixedLength, 110), QTextLength()});
    // Both labels use "Required Score": right-aligned, 13 before, so each lines up with its bar.
    w.enterCell(table, 0, 0, 4);
    w.text(u"Required Score"_s, 0);
    w.newParagraph(4);
    w.text(u"Your Score"_s, 0);
    QTextTableCell chartCell = table->cellAt(0, 1);
    QTextTableCellFormat cellFormat = chartCell.format().toTableCellFormat();
    // Set before enterCell, which reads the cell format again, so both the alignment and any extra
    // padding are kept.
    cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    chartCell.setFormat(cellFormat);
    w.enterCell(table, 0, 1, 0);
    QTextImageFormat image;
    image.setName(ScoreChartResourceName());
    image.setWidth(chartWidth);
    image.setHeight(chartHeight);
    w.cursor().insertImage(image);
    w.leaveTable(table);
}

// Three cells aligned left, center and right.
void addScores(ReportWriter &w, const ScoreReportData &data)
{
    QTextTable *table = w.table(u"ScoreTable"_s, 1, 3, 2);
    w.enterCell(table, 0, 0, 0);
    w.label(u"Passing Score: "_s, QString::number(data.PassingScore) + u"/1000"_s);
    w.enterCell(table, 0, 1, 1);
    w.label(u"Your score: "_s, QString::number(data.Score) + u"/1000"_s);
    w.enterCell(table, 0, 2, 3);
    w.text(u"Grade: "_s, 3);
    // A score equal to the passing score passes: 700 of 700 is "Pass".
    if (data.Score < data.PassingScore)
        w.text(u"Fail"_s, 4);
    else
        w.text(u"Pass"_s, 5);
    w.leaveTable(table);
}

void addSections(ReportWriter &w, const ScoreReportData &data)
{
    // One header row plus one row per section: four sections make five rows. The name column takes
    // whatever the two 50-pixel columns leave.
    const int rows = int(data.Sections.size()) + 1;
    QTextTable *table = w.table(u"SectionItem"_s, rows, 3, 1,
                                {QTextLength(), QTextLength(QTextLength::FixedLength, 50),
                                 QTextLength(QTextLength::FixedLength, 50)});
    const auto row = [&](int r, const QString &a, const QString &b, const QString &c, int styleNo) {
        w.enterCell(table, r, 0, 0);
        w.text(a, styleNo);
        w.enterCell(table, r, 1, 1);
        w.text(b, styleNo);
        w.enterCell(table, r, 2, 3);
        w.text(c, styleNo);
    };
    row(0, u"Section"_s, u"Items"_s, u"Percent Correct"_s, 3);
    for (int i = 1; i < rows; ++i) {
        const TSectionScoreRecord &section = data.Sections[std::size_t(i - 1)];
        row(i, section.Name, section.ItemsText, section.PercentText, 0);
    }
    w.leaveTable(table);
}

// The first block takes paragraph 0 and "Normal Text" before any table is inserted at it.
void writeReport(QTextDocument &document, const TRVStyle &styles, const ScoreReportData &data, bool forRtf)
{
    ReportWriter w(document, styles);
    w.paragraph(0);
    w.cursor().setBlockCharFormat(textStyleFormat(styles, 0));
    addHeading(w, data);
    addMainData(w, data);
    // The RTF variant separates the data, chart and score tables with two empty paragraphs on each
    // side of the chart.
    if (forRtf) {
        w.newParagraph(0);
        w.newParagraph(0);
    }
    addChart(w, document, data);
    if (forRtf) {
        w.newParagraph(0);
        w.newParagraph(0);
    }
    addScores(w, data);
    if (!data.Sections.empty())
        addSections(w, data);
}

// The cursor selecting the chart's object character, or a null cursor.
QTextCursor findChart(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (format.isValid() && format.name() == ScoreChartResourceName()) {
                QTextCursor cursor(&document);
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + 1, QTextCursor::KeepAnchor);
                return cursor;
            }
        }
    }
    return {};
}

} // namespace

// The same name serves as the resource URL and as the image format's name; the two must match for
// the picture to show.
QString ScoreChartResourceName()
{
    return u"scorechart"_s;
}

// Style numbers used by the writers are positions in these lists: text 0 "Normal Text" to 5 "Pass
// Text", paragraph 0 "Paragraph Style" to 4 "Required Score".
TRVStyle ScoreReportStyles()
{
    TRVStyle styles;
    styles.TextStyles() = {
        textStyle(u"Normal Text", 10, 0, clWindowText),
        textStyle(u"Header", 16, RVFontStyle::fsBold, clWindowText),
        textStyle(u"Exam Name", 12, RVFontStyle::fsBold, clWindowText),
        textStyle(u"Table Bold", 10, RVFontStyle::fsBold, clWindowText),
        textStyle(u"Fail Text", 10, 0, clRed),
        textStyle(u"Pass Text", 10, 0, clGreen),
    };
    styles.ParaStyles() = {
        paraStyle(u"Paragraph Style", TRVAlignment::rvaLeft),
        paraStyle(u"Centered", TRVAlignment::rvaCenter),
        paraStyle(u"Header", TRVAlignment::rvaCenter, 0, 20),
        paraStyle(u"Right Align", TRVAlignment::rvaRight),
        paraStyle(u"Required Score", TRVAlignment::rvaRight, 13, 0),
    };
    return styles;
}

void BuildScoreReportDocument(QTextDocument &document, const TRVStyle &styles, const ScoreReportData &data,
                              bool forRtf)
{
    // The report is written as one edit with the layout put off and nothing kept to undo: each
    // cell written on its own would lay out the whole document again, a time that grows as the
    // square of the sections. The document is laid out once, when the guard goes.
    ScopedLayoutPutOff layout(document);
    layout.putOff();
    // The undo setting is saved and restored, so the caller's choice survives the rebuild.
    const bool undoes = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor edit(&document);
    // The whole report is one edit block, ended before the undo setting returns.
    edit.beginEditBlock();
    writeReport(document, styles, data, forRtf);
    edit.endEditBlock();
    document.setUndoRedoEnabled(undoes);
}


bool ShrinkChartPicture(QTextDocument &document)
{
    QTextCursor cursor = findChart(document);
    if (cursor.isNull())
        return false;
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    // The width is first rounded to whole pixels. Example: 483 times 93 is 44919, and divided by
    // 100 that is 449.19, giving 449; the height of 100 gives exactly 93. Each call scales the
    // current size again, so a second call turns 449 into 418.
    format.setWidth(double(RoundHalfEven(qint64(std::lround(format.width())) * 93, 100)));
    format.setHeight(double(RoundHalfEven(qint64(std::lround(format.height())) * 93, 100)));
    cursor.setCharFormat(format);
    return true;
}

QSizeF ChartPictureSize(const QTextDocument &document)
{
    // findChart needs a non-const document for its cursor; this function only reads the format.
    QTextCursor cursor = findChart(const_cast<QTextDocument &>(document));
    if (cursor.isNull())
        return {};
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    return {format.width(), format.height()};
}

namespace {

// Lays the report out over the device's printable area and prints it there.
void printReportOn(const QTextDocument &document, QPagedPaintDevice &device)
{
    // The layout is done on a copy, so the shown document's page size is left unchanged; the chart
    // image is copied from the original's resources so the copy can draw it.
    std::unique_ptr<QTextDocument> copy(document.clone());
    const QVariant chart = document.resource(QTextDocument::ImageResource, QUrl(ScoreChartResourceName()));
    if (chart.isValid())
        copy->addResource(QTextDocument::ImageResource, QUrl(ScoreChartResourceName()), chart);
    // Laid out in screen pixels over the printable area; printing scales it to the printer.
    const QRectF page = device.pageLayout().paintRect(QPageLayout::Inch);
    // Inches times 96 gives screen pixels. Example: A4 is 210 mm wide, less 20 mm on each side,
    // leaving 170 mm, about 6.69 inches or 642 pixels.
    const QSizeF pageSize(page.width() * 96.0, page.height() * 96.0);
    copy->setPageSize(pageSize);
    // The report's tables have a fixed width that can exceed a narrow printable area: the page is
    // then laid out proportionally larger, so printing shrinks it onto the paper whole.
    const qreal needed = copy->idealWidth() + 2 * copy->documentMargin();
    // With a 650-pixel table and a margin of 4, needed is 658, so a 642-pixel page is enlarged by
    // about 2.5 percent in both directions, keeping its proportions.
    if (needed > pageSize.width())
        copy->setPageSize(pageSize * (needed / pageSize.width()));
    copy->print(&device);
}

} // namespace

void PrintScoreReport(const QTextDocument &document, QPrinter &printer, const QString &examNumber,
                      const OwnFiles *ownFiles)
{
    printer.setDocName(u"Score Report "_s + examNumber);
    // Margins are set before either path reads the page layout.
    printer.setPageMargins(QMarginsF(20, 10, 20, 20), QPageLayout::Millimeter);
    if (printer.outputFileName().isEmpty()) {
        printReportOn(document, printer);
        return;
    }
    // Printed to a file, the report is written as every output file is: checked first and
    // put in place only when complete.
    const PdfFileSettings settings{printer.docName(), printer.creator(), printer.pageLayout(), printer.resolution()};
    WritePdfFile(
        printer.outputFileName(), settings, [&document](QPdfWriter &writer) { printReportOn(document, writer); },
        nullptr, ownFiles);
}

void SaveReportRtf(const QTextDocument &document, const QString &fileName, const OwnFiles *ownFiles)
{
    // The whole RTF is built in memory before any file is touched.
    const QByteArray bytes = WriteRtf(document);
    SafeSave save(fileName, ownFiles);
    save.Write([&bytes](QIODevice &device) {
        // A short write throws, which skips Commit.
        if (device.write(bytes) != bytes.size())
            throw EWriteError();
    });
    save.Commit();
}

TScoreReportFrame::TScoreReportFrame(QWidget *parent)
    : QWidget(parent)
    , rvsScoreReport(ScoreReportStyles())
{
    setObjectName(u"ScoreReport"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rvScoreReport = new RichTextView(rvsScoreReport, this);
    rvScoreReport->setObjectName(u"rvScoreReport"_s);
    rvScoreReport->setReadOnly(true);
    layout->addWidget(rvScoreReport);
}

TScoreReportFrame::~TScoreReportFrame() = default;

QTextDocument &TScoreReportFrame::Document() const
{
    // The report lives in the view's own document.
    return *rvScoreReport->document();
}

void TScoreReportFrame::SetSectionCount(int count)
{
    // A negative count empties the list: -3 resizes to 0. Growing keeps the existing rows and adds
    // empty ones.
    if (count != SectionCount())
        m_data.Sections.resize(std::size_t(std::max(count, 0)));
}

void TScoreReportFrame::BuildReport(bool forRtf)
{
    BuildScoreReportDocument(Document(), rvsScoreReport, m_data, forRtf);
    // Every build writes a chart, so the flag is set whatever the data.
    m_hasChart = true;
    // The view is scrolled back to the start of the new report.
    rvScoreReport->moveCursor(QTextCursor::Start);
    rvScoreReport->ensureCursorVisible();
}

void TScoreReportFrame::ClearReport()
{
    rvScoreReport->clearDocument();
    m_hasChart = false;
}

void TScoreReportFrame::ShrinkChartForRtf()
{
    // Only a built report holds a chart; each call shrinks the picture again.
    if (m_hasChart)
        ShrinkChartPicture(Document());
}

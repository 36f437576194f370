/*
 * Renders an exam file's parts into a QTextDocument. RenderView keeps a cursor at the document's
 * end, a flag for a block that holds nothing yet, and an optional hook called at paragraph
 * boundaries. The Render overloads walk exams, question sets or testlets, and questions through
 * it, checking IsStopped between items and reporting each finished question to the exam's
 * collection. RenderExamFile builds the whole file in one document inside a RenderBatch.
 * PrintExamFile builds the head and each selected exam as separate pieces and prints each through
 * a PageFlow as it is built.
 */
#include "OXARender.h"
#include "PagedPrint.h"

#include "DocumentHost.h"
#include "ExamDocument.h"
#include "OXAExams.h"
#include "OXAFile.h"
#include "OXASections.h"
#include "QuestionLayouts.h"
#include "RVHelpers.h"

#include <BuiltInStyles.h>
#include <RVDocument.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVObjectHandler.h>

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPictureParagraph = RVBuiltIn::NormalText;
constexpr int kCaseStudyHeader = 4;
constexpr int kCaseStudyHeaderWithSubitem = 5;
constexpr int kCaseStudySubHeader = 6;
constexpr int kPrintTitleParagraph = 11;
// Fixed width of the first, empty column of the table RenderBlock builds; the second column takes
// the rest.
constexpr int kBlockNumberColumnWidth = 21;

QString newBitmapName()
{
    // The counter is shared by every view and never reset, so each picture resource gets a new
    // name (render:bitmap1, render:bitmap2 and so on), even across Clear.
    static int counter = 0;
    return u"render:bitmap%1"_s.arg(++counter);
}

bool startsWithParagraph(const RVDocument &document)
{
    // Checkpoints are passed over and the first other item decides; an empty document, or one of
    // checkpoints alone, counts as starting a paragraph.
    for (const RVItem &item : document.items) {
        if (item.kind != RVItemKind::Checkpoint)
            return item.startsParagraph();
    }
    return true;
}

// An exam's or question set's questions, each followed by the progress step of printing.
template<typename Owner>
void renderQuestions(RenderView &View, const Owner &owner, int Flags, const TExamCollection *progress)
{
    // The stop test runs before each question, so a stop ends the loop after the question in
    // progress; progress is reported only when a collection is given.
    for (int i = 0; i < owner.Count() && !View.IsStopped(); ++i) {
        Render(View, *owner.GetQuestion(i), Flags);
        if (progress)
            progress->NotifyQuestionDone();
    }
}

const TExamCollection *collectionOf(const TQuestionSet &block)
{
    return block.Exam() ? block.Exam()->Collection() : nullptr;
}

void renderTestlet(RenderView &View, const TTestlet &testlet, int Flags)
{
    View.AddHeading(u"Testlet "_s + QString::number(testlet.Index() + 1));
    if (Flags & RenderFlag::CaseStudyOverview) {
        View.AppendDocument(testlet.CaseStudy());
        for (int i = 0; i < testlet.TabCount() && !View.IsStopped(); ++i) {
            if (const TCaseStudyTab *tab = testlet.GetTab(i))
                Render(View, *tab);
        }
    }
    // One empty line comes before the exhibits, which are named by title even when there is only
    // one; with no exhibits it comes before the questions instead; a testlet with neither adds
    // none.
    if (testlet.ExhibitCount() > 0) {
        View.AddEmptyLine();
        RenderExhibits(View, testlet.Exhibits(), testlet.ExhibitCount(), true);
    } else if (testlet.Count() > 0) {
        View.AddEmptyLine();
    }
    renderQuestions(View, testlet, Flags, collectionOf(testlet));
}

// A label in the underlined style, ": " and the value.
void renderProperty(RenderView &View, const QString &label, const QString &value)
{
    // The label always opens a new paragraph; AddValue then continues that paragraph, so the label
    // and its value share a line.
    View.AddText(label, RVBuiltIn::Underline, true);
    View.AddValue(u": "_s + value);
}

void renderFileProperties(RenderView &View, const TFileProperties &properties)
{
    // The number and the version are left out when they are blank after trimming; the passing
    // score and the time limit always print.
    if (!properties.ExamNumber.trimmed().isEmpty())
        renderProperty(View, u"Number"_s, properties.ExamNumber);
    renderProperty(View, u"Passing Score"_s, QString::number(properties.PassingScore));
    renderProperty(View, u"Time Limit"_s, QString::number(properties.TimeLimit) + u" min"_s);
    if (!properties.FileVersion.trimmed().isEmpty())
        renderProperty(View, u"File Version"_s, properties.FileVersion);
    View.AddEmptyLine();
}

void renderSectionList(RenderView &View, const TSectionCollection &sections)
{
    // Without sections neither the heading nor the list is added, but the closing empty line still
    // is.
    if (sections.Count() > 0) {
        View.AddHeading(u"Sections"_s);
        for (int i = 0; i < sections.Count() && !View.IsStopped(); ++i) {
            RVDocument item;
            item.items.append(RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, i == 0, RVBuiltIn::NormalText));
            item.items.append(RVItem::makeText(RVBuiltIn::MainText, RVBuiltIn::NormalText,
                                               sections.GetSection(i).Name, true,
                                               RVItemOption::ContinuesParagraph));
            View.AppendDocument(item);
        }
    }
    View.AddEmptyLine();
}

} // namespace

RenderView::RenderView(QTextDocument &document, const IRenderHost &host)
    : m_document(&document)
    , m_host(&host)
    , m_cursor(&document)
{
    // A picture item is laid out at the size its header gives and decoded to a copy no larger
    // than a page shows only when its page is painted: counting the pages decodes none.
    RVObjectHandler &handler = registerRVObjectHandler(document, host.StyleTable());
    if (std::shared_ptr<PicturePool> pool = host.Pictures())
        handler.usePicturePool(std::move(pool));
    handler.setLargestDecodedSide(LargestPrintedPictureSide);
    m_cursor.movePosition(QTextCursor::End);
    // On an empty document the fresh flag lets the first paragraph take the document's one empty
    // block instead of inserting a second.
    m_freshBlock = document.isEmpty();
}

const TRVStyle &RenderView::Styles() const
{
    return m_host->StyleTable();
}

void RenderView::Clear()
{
    // Clearing drops the document's content, so the object handler is registered again and the
    // cursor is remade on the emptied document; the fresh flag makes the next paragraph reuse its
    // single empty block.
    m_document->clear();
    registerRVObjectHandler(*m_document, Styles());
    m_cursor = QTextCursor(m_document);
    m_freshBlock = true;
}

void RenderView::startParagraph(int paraNo, int styleNo, bool pageBreakBefore)
{
    // The boundary hook runs only when a paragraph that has content is closed, not when the fresh
    // block is reused.
    if (m_boundary && !m_freshBlock)
        m_boundary();
    QTextBlockFormat blockFormat = paraStyleFormat(Styles(), paraNo);
    if (pageBreakBefore) {
        // The break is set both as the rich-text property and as Qt's page-break policy, which is
        // the one Qt's layout acts on.
        blockFormat.setProperty(RVTextProperty::PageBreak, true);
        blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    }
    const QTextCharFormat charFormat = textStyleFormat(Styles(), styleNo);
    if (m_freshBlock) {
        m_cursor.setBlockFormat(blockFormat);
        m_cursor.setBlockCharFormat(charFormat);
    } else {
        m_cursor.insertBlock(blockFormat, charFormat);
    }
    m_cursor.setCharFormat(charFormat);
    m_freshBlock = false;
}

void RenderView::AddText(const QString &text, int styleNo, bool newParagraph, int paraNo, bool pageBreakBefore)
{
    // A fresh block always gets its paragraph style first, even when newParagraph is false, so
    // text never lands in an unformatted block.
    if (newParagraph || m_freshBlock)
        startParagraph(paraNo, styleNo, pageBreakBefore);
    m_cursor.insertText(text, textStyleFormat(Styles(), styleNo));
}

void RenderView::AddHeading(const QString &text, bool pageBreakBefore)
{
    AddText(text, RVBuiltIn::MainTextBold, true, RVBuiltIn::NormalText, pageBreakBefore);
}

void RenderView::AddValue(const QString &text)
{
    AddText(text, RVBuiltIn::MainText, false);
}

void RenderView::AddEmptyLine(int styleNo)
{
    startParagraph(RVBuiltIn::NormalText, styleNo, false);
}

void RenderView::AddBitmap(const QImage &image, int paraNo, const QString &itemName)
{
    AddBitmap(image, image.size(), paraNo, itemName);
}

void RenderView::AddBitmap(const QImage &image, QSize size, int paraNo, const QString &itemName)
{
    startParagraph(paraNo, RVBuiltIn::MainText, false);
    const QString name = newBitmapName();
    // The stored image is bounded to the largest printed side, while the format keeps the
    // requested size, so layout uses the full size.
    m_document->addResource(QTextDocument::ImageResource, QUrl(name),
                            boundedPicture(image, LargestPrintedPictureSide));
    QTextImageFormat format;
    format.merge(textStyleFormat(Styles(), RVBuiltIn::MainText));
    format.setObjectType(QTextFormat::ImageObject);
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    // A non-empty item name is stored on the image format under RenderItemNameProperty; an empty
    // one sets nothing.
    if (!itemName.isEmpty())
        format.setProperty(RenderItemNameProperty, itemName);
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void RenderView::AddPicture(const RVItem &picture, int paraNo)
{
    startParagraph(paraNo, RVBuiltIn::MainText, false);
    insertRVItem(m_cursor, picture, Styles());
}

void RenderView::AppendDocument(const RVDocument &document)
{
    // An empty document adds nothing, not even a paragraph.
    if (document.isEmpty())
        return;
    // A new normal paragraph opens only when the current one holds content and the document starts
    // a paragraph of its own; otherwise the document's first items continue the current paragraph.
    if (!m_freshBlock && startsWithParagraph(document)) {
        if (m_boundary)
            m_boundary();
        m_cursor.insertBlock(paraStyleFormat(Styles(), RVBuiltIn::NormalText),
                             textStyleFormat(Styles(), RVBuiltIn::MainText));
    }
    // The boundary hook is passed along, so paragraphs inside the document also reach it.
    insertRVDocument(m_cursor, document, Styles(), m_boundary);
    m_freshBlock = false;
}

void RenderView::AppendDocument(const QByteArray &bytes)
{
    AppendDocument(LoadRenderDocument(bytes, Styles()));
}

QTextTable *RenderView::AddTable(int rows, int columns, const QString &itemName)
{
    // The table goes after the text of the current paragraph; an empty paragraph that holds no
    // item yet moves below it.
    QTextTable *table = m_cursor.insertTable(rows, columns);
    if (!itemName.isEmpty()) {
        QTextTableFormat format = table->format();
        format.setProperty(RenderItemNameProperty, itemName);
        table->setFormat(format);
    }
    // After the table the cursor moves to the block below it, which holds nothing yet and is
    // marked fresh.
    m_cursor = table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_freshBlock = true;
    return table;
}

RVDocument LoadRenderDocument(const QByteArray &bytes, const TRVStyle &styles)
{
    // Empty bytes and a stream that fails to load both give an empty document, so a damaged
    // rich-text block renders as nothing instead of throwing.
    if (bytes.isEmpty())
        return {};
    try {
        return readRVFDocument(bytes, styleCountsOf(styles), RVReadOptions{true});
    } catch (const RichTextLoadError &) {
        return {};
    }
}

QTextTable *RenderBlock(RenderView &View, const QByteArray &Stream, bool AsText, qint32 Number)
{
    // Table form: a one-row, two-column table with the fixed first column left empty and the
    // loaded content in the second. Number is not used, and the table is returned to the caller.
    if (!AsText) {
        QTextTable *table = View.AddTable(1, 2);
        SetRenderTableSpacing(*table);
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, kBlockNumberColumnWidth),
                                          QTextLength(QTextLength::VariableLength, 0)});
        table->setFormat(format);
        for (int column = 0; column < 2; ++column) {
            QTextCursor cell = table->cellAt(0, column).firstCursorPosition();
            cell.setBlockFormat(paraStyleFormat(View.Styles(), RVBuiltIn::NormalText));
            cell.setBlockCharFormat(textStyleFormat(View.Styles(), RVBuiltIn::MainText));
        }
        const RVDocument content = LoadRenderDocument(Stream, View.Styles());
        if (!content.isEmpty()) {
            QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
            insertRVDocument(cell, content, View.Styles());
        }
        return table;
    }
    // Text form: an empty stream adds nothing, not even its heading.
    if (Stream.isEmpty())
        return nullptr;
    // A positive number heads the block (3 gives QUESTION 3), zero gives the explanation heading,
    // and a negative number adds no heading.
    if (Number > 0)
        View.AddHeading(u"QUESTION "_s + QString::number(Number));
    else if (Number == 0)
        View.AddHeading(u"Explanation/Reference:"_s);
    View.AppendDocument(Stream);
    return nullptr;
}

void RenderExhibits(RenderView &View, const QByteArray &Stream, qint32 Count, bool AlwaysNamed)
{
    if (Count <= 0 || Stream.isEmpty())
        return;
    const std::optional<ExhibitList> list = ReadExhibitList(Stream, Count);
    // A list that cannot be read with the given count adds nothing.
    if (!list)
        return;
    for (const Exhibit &exhibit : list->Exhibits) {
        if (View.IsStopped())
            return;
        // When there are several exhibits, or AlwaysNamed is set, each heading carries its title;
        // a single exhibit is headed just Exhibit:.
        View.AddHeading(Count > 1 || AlwaysNamed ? exhibit.Title + u" (exhibit):"_s : u"Exhibit:"_s);
        // Only GIF and JPEG exhibits add a picture and a trailing empty line; other formats print
        // their heading alone.
        if (exhibit.Format == quint8(ExhibitFormat::Gif) || exhibit.Format == quint8(ExhibitFormat::Jpeg)) {
            const QByteArray className = exhibit.Format == quint8(ExhibitFormat::Gif) ? "TGIFImage" : "TJPEGImage";
            View.AddPicture(RVItem::makePicture(className, exhibit.Picture, kPictureParagraph, 0), kPictureParagraph);
            View.AddEmptyLine();
        }
    }
}

void Render(RenderView &View, const TExam &exam, int Flags)
{
    // Each exam starts on a new page.
    View.AddHeading(u"Exam "_s + exam.Letter(), true);
    // A case-study exam renders only its blocks, with no empty line after the heading; a standard
    // exam gets one empty line, then its questions.
    if (const auto *caseStudy = dynamic_cast<const TCaseStudyExam *>(&exam)) {
        for (int i = 0; i < caseStudy->BlockCount() && !View.IsStopped(); ++i)
            Render(View, *caseStudy->GetBlock(i), Flags);
        return;
    }
    View.AddEmptyLine();
    renderQuestions(View, exam, Flags, exam.Collection());
}

void Render(RenderView &View, const TQuestionSet &block, int Flags)
{
    if (const auto *testlet = dynamic_cast<const TTestlet *>(&block)) {
        renderTestlet(View, *testlet, Flags);
        return;
    }
    View.AddHeading(u"Question Set "_s + QString::number(block.Index() + 1));
    renderQuestions(View, block, Flags, collectionOf(block));
}

void Render(RenderView &View, const TCaseStudyTab &tab)
{
    // A tab without children prints its name in the header paragraph style, followed by its
    // content.
    if (tab.ChildCount() == 0) {
        View.AddText(tab.Name(), RVBuiltIn::MainTextBold, true, kCaseStudyHeader);
        View.AppendDocument(tab.Content());
        return;
    }
    View.AddText(tab.Name(), RVBuiltIn::MainTextBold, true, kCaseStudyHeaderWithSubitem);
    // A tab with children prints only its name. Each child then follows as a marker line with its
    // name and a colon, and then its content; null children are skipped.
    for (int i = 0; i < tab.ChildCount() && !View.IsStopped(); ++i) {
        const TCaseStudyTab *child = tab.GetChild(i);
        if (!child)
            continue;
        RVDocument heading;
        heading.items.append(RVItem::makeListMarker(RVBuiltIn::CaseStudySubHeader, 0, 1, false, kCaseStudySubHeader));
        heading.items.append(RVItem::makeText(RVBuiltIn::MainTextBold, kCaseStudySubHeader, child->Name() + u":"_s,
                                              true, RVItemOption::ContinuesParagraph));
        View.AppendDocument(heading);
        View.AppendDocument(child->Content());
    }
}

namespace {

// Holds the layout back while a document is built: laid out again after every item appended,
// a long document takes time in the square of its length. Nothing a rendering does is undone,
// so the document keeps no undo record of the build either.
class RenderBatch
{
public:
    explicit RenderBatch(QTextDocument &document)
        : m_document(document)
        , m_undoWasEnabled(document.isUndoRedoEnabled())
        , m_cursor(&document)
    {
        m_document.setUndoRedoEnabled(false);
        m_cursor.beginEditBlock();
    }
    RenderBatch(const RenderBatch &) = delete;
    RenderBatch &operator=(const RenderBatch &) = delete;
    ~RenderBatch()
    {
        m_cursor.endEditBlock();
        m_document.setUndoRedoEnabled(m_undoWasEnabled);
    }

private:
    QTextDocument &m_document;
    bool m_undoWasEnabled;
    QTextCursor m_cursor;
};

// The title, the file's properties, description and section list.
void renderFileHead(RenderView &View, const ExamFileParts &file, int Flags)
{
    View.AddText(file.Properties.ExamTitle, RVBuiltIn::PrintTitle, true, kPrintTitleParagraph);
    View.AddEmptyLine();
    View.AddEmptyLine();
    if (Flags & RenderFlag::FileProperties)
        renderFileProperties(View, file.Properties);
    if (Flags & RenderFlag::Description) {
        View.AppendDocument(file.Description);
        View.AddEmptyLine();
    }
    if (Flags & RenderFlag::SectionList)
        renderSectionList(View, file.Sections);
}

} // namespace

void RenderExamFile(RenderView &View, const ExamFileParts &file, int Flags, const QList<bool> *Selection)
{
    // The view is cleared before the batch opens, so the batch covers only the new content.
    View.Clear();
    const RenderBatch batch(View.Document());
    renderFileHead(View, file, Flags);
    // Progress starts with the collection's whole question count, whether or not each exam is
    // selected.
    if (IDocumentHost *host = file.Exams.Document())
        host->StartSaveProgress(file.Exams.GetQuestionCount());
    for (int i = 0; i < file.Exams.Count(); ++i) {
        // A null selection renders every exam; an index past the end of the list counts as
        // unselected.
        if (Selection && !Selection->value(i, false))
            continue;
        Render(View, *file.Exams.GetExam(i), Flags);
    }
}

bool PrintExamFile(PagedPrinter &Printer, const IRenderHost &Host, const ExamFileParts &file, int Flags,
                   const QList<bool> *Selection, const PrintedPieces &Pieces)
{
    // Each piece is printed while it is built, so that a piece of some hundred thousand
    // paragraphs never stands laid out whole.
    int piece = 0;
    // Pieces are numbered in call order: 0 for the head, then one per selected exam. A piece
    // before FirstPiece still takes its number but builds nothing and counts as printed. With
    // FirstPiece 2 and three exams selected, the head and exam 0 are skipped, and exams 1 and 2
    // print as pieces 2 and 3.
    const auto printPiece = [&](const std::function<void(RenderView &)> &render) {
        const int index = piece++;
        if (index < Pieces.FirstPiece)
            return true;
        if (Pieces.PieceStarted)
            Pieces.PieceStarted(index);
        PageFlow flow(Printer);
        {
            RenderView view(flow.Document(), Host);
            // Each paragraph boundary advances the flow; once the flow fails, the view stops, the
            // render loops end early, and Finish's result decides whether printing goes on.
            view.SetParagraphBoundary([&flow, &view] {
                flow.Advance();
                if (flow.HasFailed())
                    view.Stop();
            });
            render(view);
        }
        return flow.Finish();
    };
    if (!printPiece([&](RenderView &view) { renderFileHead(view, file, Flags); }))
        return false;
    // Progress starts only when printing begins at the first piece, so a resumed print does not
    // start it again.
    if (IDocumentHost *host = file.Exams.Document(); host && Pieces.FirstPiece == 0)
        host->StartSaveProgress(file.Exams.GetQuestionCount());
    for (int i = 0; i < file.Exams.Count(); ++i) {
        if (Selection && !Selection->value(i, false))
            continue;
        // A piece that fails ends printing at once with false, and later exams are not built.
        if (!printPiece([&](RenderView &view) { Render(view, *file.Exams.GetExam(i), Flags); }))
            return false;
    }
    return true;
}

bool PrintExamFile(PagedPrinter &Printer, const IRenderHost &Host, const ExamDocument &file, int Flags,
                   const QList<bool> *Selection, const PrintedPieces &Pieces)
{
    return PrintExamFile(Printer, Host, ExamFileParts{file.Properties(), file.Description(), file.Sections(), file.Exams()},
                         Flags, Selection, Pieces);
}

void RenderExamFile(RenderView &View, const ExamDocument &file, int Flags, const QList<bool> *Selection)
{
    RenderExamFile(View, ExamFileParts{file.Properties(), file.Description(), file.Sections(), file.Exams()}, Flags,
                   Selection);
}

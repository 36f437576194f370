#pragma once

#include "QuestionLayouts.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QTextCursor>
#include <QTextFormat>

#include <functional>
#include <memory>
#include <optional>

class ExamDocument;
class PagedPrinter;
class ITreePicturePainter;
class PicturePool;
class QIODevice;
class QTextDocument;
class QTextTable;
class TCaseStudyExam;
class TCaseStudyTab;
class TDropAndConnectQuestion;
class TExam;
class TExamCollection;
class TFillInTheBlankQuestion;
class TImageQuestion;
class TMultipleChoiceQuestion;
class TQuestion;
class TQuestionSet;
class TRVStyle;
class TSectionCollection;
class TTestlet;
class TTreeQuestion;
struct RVDocument;
struct RVItem;
struct TFileProperties;

// The printable account of exams, question sets, testlets, case-study tabs and questions:
// each appends itself to a rich-text document (a QTextDocument shown through the rich-text
// bridge, so every fragment and block carries its text and paragraph style index) under the
// render flags. Printing, the print preview and the Manager's single-item print build their
// documents through these routines.

// Which parts are rendered (a 16-bit set; the print dialog's ten choices).
namespace RenderFlag {
constexpr int FileProperties = 0x001;
constexpr int Description = 0x002;
constexpr int SectionList = 0x004;
constexpr int CaseStudyOverview = 0x008;
constexpr int QuestionCaseStudy = 0x010;
constexpr int Question = 0x020;
constexpr int Exhibits = 0x040;
constexpr int Section = 0x080;
constexpr int Answer = 0x100;
constexpr int Explanation = 0x200;
constexpr int All = 0x3FF;
} // namespace RenderFlag

// What a page shows of a picture needs no more pixels than these on either side (a page's
// width at 300 dots per inch): a printed picture is drawn no larger, and shown scaled up to its
// place.
constexpr int LargestPrintedPictureSide = 2048;

// Format property naming a rendered table or picture ("Choice", "Pic"), as a string.
constexpr int RenderItemNameProperty = QTextFormat::UserProperty + 60;

// What rendering needs from the program that hosts it: the style table the documents refer
// to, the names of the sections and the hidden tree that draws tree questions.
class IRenderHost
{
public:
    virtual ~IRenderHost() = default;

    virtual const TRVStyle &StyleTable() const = 0;
    // The name shown after "Section: " ("(none)" for -1 in the Designer).
    virtual QString GetSectionName(qint32 sectionId) const = 0;
    // The tree painter for create-a-tree and build-list pictures; null: those pictures are left out.
    virtual ITreePicturePainter *TreePainter() const = 0;
    // The pool the decoded pictures of the rendered documents are held in; null: the pool of
    // the pictures shown on screen.
    virtual std::shared_ptr<PicturePool> Pictures() const { return nullptr; }
};

// The target of rendering: a QTextDocument that items are appended to, at its end. Text,
// pictures, tables and whole stored documents each start a new paragraph or continue the
// last one as the caller says; an empty line is a paragraph without text.
class RenderView
{
public:
    // Appends after whatever the document holds; the host must outlive the view and the
    // document's use of its style table.
    RenderView(QTextDocument &document, const IRenderHost &host);
    RenderView(const RenderView &) = delete;
    RenderView &operator=(const RenderView &) = delete;

    QTextDocument &Document() const { return *m_document; }
    const IRenderHost &Host() const { return *m_host; }
    const TRVStyle &Styles() const;

    // Empties the document.
    void Clear();
    // A text item; newParagraph starts a paragraph in paraNo, else the text continues the last one.
    void AddText(const QString &text, int styleNo, bool newParagraph, int paraNo = 0, bool pageBreakBefore = false);
    // Text style 1 starting a paragraph in paragraph style 0.
    void AddHeading(const QString &text, bool pageBreakBefore = false);
    // Text style 0 continuing the paragraph.
    void AddValue(const QString &text);
    // An empty paragraph in paragraph style 0 and the given text style.
    void AddEmptyLine(int styleNo = 0);
    // A bitmap starting a paragraph in paraNo; itemName is kept with the picture.
    void AddBitmap(const QImage &image, int paraNo, const QString &itemName = QString());
    // The same, for a bitmap drawn smaller than the picture it shows: the picture takes the
    // place of its size on the page.
    void AddBitmap(const QImage &image, QSize size, int paraNo, const QString &itemName = QString());
    // A stored picture item (GIF or JPEG bytes) starting a paragraph in paraNo.
    void AddPicture(const RVItem &picture, int paraNo);
    // A stored document appended at the end; its first paragraph never merges into a
    // paragraph already rendered.
    void AppendDocument(const RVDocument &document);
    // A stored document given as bytes; one that cannot be read appends nothing.
    void AppendDocument(const QByteArray &bytes);
    // A table of rows x columns starting a new paragraph; the view continues after it.
    QTextTable *AddTable(int rows, int columns, const QString &itemName = QString());
    // Called between two paragraphs as the view appends them, with no edit of the view's
    // open; it may lay the document out and drop its start (a PageFlow's Advance).
    void SetParagraphBoundary(std::function<void()> boundary) { m_boundary = std::move(boundary); }
    // The rest of the rendering is not wanted (its pages cannot be printed): exams, question
    // sets and testlets leave out their remaining questions.
    void Stop() { m_isStopped = true; }
    bool IsStopped() const { return m_isStopped; }

private:
    void startParagraph(int paraNo, int styleNo, bool pageBreakBefore);

    QTextDocument *m_document;
    const IRenderHost *m_host;
    QTextCursor m_cursor;
    // The cursor's block is empty and holds no item yet: the next paragraph takes it over.
    bool m_freshBlock = true;
    bool m_isStopped = false;
    std::function<void()> m_boundary;
};

// A stored document, or an empty one when the bytes are empty or cannot be read against the
// style table.
RVDocument LoadRenderDocument(const QByteArray &bytes, const TRVStyle &styles);

// The arguments of a question's rendering beyond the view and the flags. The containers use
// the defaults; the Manager's single-item print fills the response and the texts and asks for
// its own variants of the section line and of the end of the question.
struct QuestionRenderArgs
{
    std::optional<QByteArray> Response;  // the item's stored response stream
    // Multiple choice: the correct letters to show; empty takes the stored correct letters.
    QString AnswerText;
    QString ResponseText;
    bool ShowResponse = false;
    // Leave out "Section: " and the name when the name is empty.
    bool OmitEmptySection = false;
    // End with two empty lines when the question is not the last of its owner.
    bool SeparateFromNext = true;
};

// RenderBlock: the question's own rich-text block. AsText false builds a 1 x 2 table (the
// first cell 21 pixels wide and empty, the block in the second) and answers it; AsText true
// appends the block under "QUESTION " + Number (Number > 0), under "Explanation/Reference:"
// (Number 0) or alone (Number < 0), and nothing when the block is empty.
QTextTable *RenderBlock(RenderView &View, const QByteArray &Stream, bool AsText, qint32 Number);
// The exhibits block (Count exhibits), each under its title + " (exhibit):" (Count > 1 or
// AlwaysNamed) or "Exhibit:". throws EReadError
void RenderExhibits(RenderView &View, const QByteArray &Stream, qint32 Count, bool AlwaysNamed);

// A question of any kind.
// throws EReadError (a stream shorter than its layout), PictureError (a background picture
// that cannot be decoded)
void Render(RenderView &View, const TQuestion &question, int Flags, const QuestionRenderArgs &args = {});
// An exam of either kind, a question set or testlet, one case-study tab. Each question done
// is reported to the exam collection (print progress). throws as above
void Render(RenderView &View, const TExam &exam, int Flags);
void Render(RenderView &View, const TQuestionSet &block, int Flags);
void Render(RenderView &View, const TCaseStudyTab &tab);

// A multiple-choice question that stores no texts for its choices prints at most this many of
// them, each with its label, and then a line that names the rest.
constexpr qint32 MostChoicesWithoutText = MostItemsWithoutData;

// The accepted answers joined by " -or- "; empty when none are stored. throws EReadError
QString GetAnswersText(const TFillInTheBlankQuestion &question);

// The parts of a file that the whole-file rendering prints.
struct ExamFileParts
{
    const TFileProperties &Properties;
    const QByteArray &Description;
    const TSectionCollection &Sections;
    const TExamCollection &Exams;
};

// The print document of a file: its title, under FileProperties, Description and SectionList
// the file's parts, then every exam, or with a selection only the exams whose entry is true.
// The view is emptied first. throws as Render
void RenderExamFile(RenderView &View, const ExamFileParts &file, int Flags,
                    const QList<bool> *Selection = nullptr);
void RenderExamFile(RenderView &View, const ExamDocument &file, int Flags, const QList<bool> *Selection = nullptr);
// Which pieces of a printed file are printed: the head (title and the file's parts) is piece 0,
// the printed exams follow in order. Each piece starts on a new page, so printing can start at
// any piece; PieceStarted hears of each piece before its pages are printed.
struct PrintedPieces
{
    int FirstPiece = 0;
    std::function<void(int piece)> PieceStarted;
};

// The same parts printed on the printer's pages: the title and the file's parts as one piece,
// then each exam as one more, each built, printed and dropped before the next, so that memory
// follows the largest piece rather than the whole file. The pages are those of
// RenderExamFile's document printed with page numbers. false when the device failed (the
// printing then stops at once). throws as Render
bool PrintExamFile(PagedPrinter &Printer, const IRenderHost &Host, const ExamFileParts &file, int Flags,
                   const QList<bool> *Selection = nullptr, const PrintedPieces &Pieces = {});
bool PrintExamFile(PagedPrinter &Printer, const IRenderHost &Host, const ExamDocument &file, int Flags,
                   const QList<bool> *Selection = nullptr, const PrintedPieces &Pieces = {});

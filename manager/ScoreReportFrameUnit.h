#pragma once

#include <RVStyle.h>

#include <QImage>
#include <QString>
#include <QTextFormat>
#include <QWidget>

#include <vector>

class OwnFiles;
class QPrinter;
class QTextDocument;
class RichTextView;

// One section row of the score report; the texts are shown as they are.
struct TSectionScoreRecord
{
    QString Name;
    QString ItemsText;
    QString PercentText;
};

// The report's input, formatted by the owner.
struct ScoreReportData
{
    QString ExamTitle;
    QString Candidate;
    QString DateText;
    QString TimeText;
    QString ExamNumber;
    QString ElapsedText;
    qint32 PassingScore = 0;
    qint32 Score = 0;
    std::vector<TSectionScoreRecord> Sections;
};

// The table items of the report document carry their names in this property of the table
// format ("MainData", "Score Report", "ScoreTable", "SectionItem").
constexpr int ScoreReportTableName = QTextFormat::UserProperty + 40;
// The chart picture's resource name in the document.
QString ScoreChartResourceName();

// The report's own style table: six text styles and five paragraph styles.
TRVStyle ScoreReportStyles();
// Builds the report into the document (emptied first). The chart is a picture of 483 x 100
// pixels; the RTF variant adds two empty paragraphs before and after the chart table.
void BuildScoreReportDocument(QTextDocument &document, const TRVStyle &styles, const ScoreReportData &data,
                              bool forRtf);
// Sets the chart picture's shown size to 93 percent, rounded half to even; false when the
// document holds no chart.
bool ShrinkChartPicture(QTextDocument &document);
// The size at which the document shows the chart, or an empty size when it holds none.
QSizeF ChartPictureSize(const QTextDocument &document);

// Prints the report: margins of 20 mm, the top one 10 mm, the job titled "Score Report " and
// the exam number. The printer's copies and collation stand as chosen. A printer with an
// output file writes it as every output file is written (one copy), never onto one of the
// program's own files (may be null). throws EWriteError (the output file cannot be written)
void PrintScoreReport(const QTextDocument &document, QPrinter &printer, const QString &examNumber,
                      const OwnFiles *ownFiles = nullptr);
// Saves the report as RTF, as every output file is saved. throws EWriteError
void SaveReportRtf(const QTextDocument &document, const QString &fileName, const OwnFiles *ownFiles = nullptr);

// The score report frame: the report document in its own read-only rich-text view.
class TScoreReportFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TScoreReportFrame(QWidget *parent = nullptr);
    ~TScoreReportFrame() override;

    // The input fields.
    ScoreReportData &Data() { return m_data; }
    const ScoreReportData &Data() const { return m_data; }
    qint32 PassingScore() const { return m_data.PassingScore; }
    void SetPassingScore(qint32 value) { m_data.PassingScore = value; }
    qint32 Score() const { return m_data.Score; }
    void SetScore(qint32 value) { m_data.Score = value; }
    int SectionCount() const { return int(m_data.Sections.size()); }
    void SetSectionCount(int count);

    void BuildReport(bool forRtf);
    void ClearReport();
    void ShrinkChartForRtf();
    bool hasChartPicture() const { return m_hasChart; }

    RichTextView *ReportView() const { return rvScoreReport; }
    QTextDocument &Document() const;
    const TRVStyle &Styles() const { return rvsScoreReport; }

private:
    TRVStyle rvsScoreReport;
    RichTextView *rvScoreReport = nullptr;
    ScoreReportData m_data;
    bool m_hasChart = false;
};

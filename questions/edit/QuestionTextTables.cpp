#include "QuestionTextTables.h"

#include "QuestionTableEditor.h"

#include <RVHelpers.h>

#include <QBuffer>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

bool appendQuestionTextTables(QuestionTableEditor &editor, const QByteArray &questionText, const TRVStyle &styles)
{
    QTextTable *questionTable = editor.AppendTable(2, 1, QuestionTableEditor::singleContentRow());
    editor.SetHeaderCell(questionTable, 0, 0, u"Question"_s);
    editor.SetEmptyCell(questionTable, 1, 0);
    QTextTable *explanationTable = editor.AppendTable(2, 1, QuestionTableEditor::singleContentRow());
    editor.SetHeaderCell(explanationTable, 0, 0, u"Explanation/Reference"_s);
    editor.SetEmptyCell(explanationTable, 1, 0);
    bool hasText = false;
    if (!questionText.isEmpty()) {
        QBuffer stream;
        stream.setData(questionText);
        stream.open(QIODevice::ReadOnly);
        ReadCellContent(stream, questionTable->cellAt(1, 0), styles);
        ReadCellContent(stream, explanationTable->cellAt(1, 0), styles);
        hasText = true;
    }
    editor.FormatTables();
    return hasText;
}

QByteArray writeQuestionTextTables(const QuestionTableEditor &editor, TRVStyle &styles)
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    WriteCellContent(stream, editor.Table(0)->cellAt(1, 0), styles);
    WriteCellContent(stream, editor.Table(1)->cellAt(1, 0), styles);
    return stream.data();
}

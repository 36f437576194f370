#pragma once

#include "AuthoringFrame.h"

#include <QStringList>

class QTextTable;
class TFillInTheBlankViewFrame;

// The authoring frame of fill-in-the-blank questions (kind 8): the question text, 1 to 10
// accepted answers, one plain-text line each, and the explanation; the inspector's answer
// count and the three comparison options. The number of answers lives in the question itself
// and changes together with the stored answers.
class TFillInTheBlankFrame : public QuestionAuthoringFrame
{
    Q_OBJECT

public:
    explicit TFillInTheBlankFrame(QWidget *parent);
    TFillInTheBlankFrame(const TFillInTheBlankFrame &) = delete;
    TFillInTheBlankFrame &operator=(const TFillInTheBlankFrame &) = delete;

    // 1..10; added answers come empty at the end, removed ones go from the end.
    void SetAnswerCount(qint32 count);
    qint32 AnswerCount() const;
    // The answers as they would be stored: each on one line, trimmed. An answer the file held
    // that the author has not changed is stored as the file held it, line breaks, tabs and
    // outer blanks included: the row only shows it on one line.
    QStringList Answers() const;
    QTextTable *AnswersTable() const { return m_answersTable; }

protected:
    bool acceptsItem(const DocumentItem &item) const override;
    void buildEditor(TQuestion &question) override;
    void writeBlocks(TQuestion &question) override;
    void buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory) override;
    QString kindCategoryName() const override;
    void clearKindState() override;

private:
    void setAnswerCell(int row, const QString &text);
    QByteArray answerData() const;
    void addAnswers(int count);
    void removeAnswers(int count);

    TFillInTheBlankViewFrame *m_preview;
    QTextTable *m_questionTable = nullptr;
    QTextTable *m_answersTable = nullptr;
    QTextTable *m_explanationTable = nullptr;

    // The answers as the file held them, by row; a row removed takes its answer along.
    QStringList m_answersAsStored;
    qint32 m_numberOfAnswers = 0;
    bool m_caseSensitive = false;
    bool m_ignoreMultipleSpaces = false;
    bool m_trimResponse = false;
};

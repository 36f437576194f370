#pragma once

#include "AuthoringFrame.h"
#include "ChoiceAuthoringState.h"

#include <QList>
#include <QPointer>

class QAbstractButton;
class QTextTable;
class TMultipleChoiceQuestion;
class TTextQuestionViewFrame;

// The authoring frame of multiple-choice questions (kinds 0 and 1): the question text, the
// case-study text when the question has one, 1 to 26 choices with a radio button or check
// box each and the explanation, as a column of tables in the question editor; the inspector's
// answer type and choice items. It works hidden too: the document fills a new file's first
// question through it. The correct marks live in ChoiceAuthoringState.
class TTextQuestionFrame : public QuestionAuthoringFrame
{
    Q_OBJECT

public:
    explicit TTextQuestionFrame(QWidget *parent);
    TTextQuestionFrame(const TTextQuestionFrame &) = delete;
    TTextQuestionFrame &operator=(const TTextQuestionFrame &) = delete;

    // 1..26; added choices come empty and unmarked at the end, removed ones go from the end.
    void SetChoiceCount(qint32 count);
    // 0 single select, 1 multiple select; the marks are kept (single select: the first).
    void SetAnswerType(quint8 answerType);
    // Repaints every choice button, after formatting inside a cell of the editor.
    void RepaintChoiceButtons();

    const ChoiceAuthoringState &State() const { return m_state; }
    qint32 ChoiceCount() const { return m_state.ChoiceCount(); }
    QAbstractButton *ChoiceButton(int row) const;
    // A click on a choice's button or letter cell.
    void ToggleChoice(int row);
    QTextTable *ChoicesTable() const { return m_choicesTable; }

protected:
    bool acceptsItem(const DocumentItem &item) const override;
    void buildEditor(TQuestion &question) override;
    void writeBlocks(TQuestion &question) override;
    void buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory) override;
    QString kindCategoryName() const override;
    void clearKindState() override;
    void hostChanged() override;

private:
    void buildTables(const TMultipleChoiceQuestion &question);
    void fillChoiceRow(int row, bool isBuilding);
    QAbstractButton *createButton(int row, bool isBuilding);
    void placeButton(int row, bool isBuilding);
    void syncButtons();
    void buttonClicked(int row, bool checked);
    void inactiveCellPressed(QTextTable *table, int row, int column);
    void addChoices(int count);
    void removeChoices(int count);
    void prepareRowChange();
    void refreshChoiceItems();

    TTextQuestionViewFrame *m_preview;
    ChoiceAuthoringState m_state;
    QList<QPointer<QAbstractButton>> m_buttons;
    QTextTable *m_questionTable = nullptr;
    QTextTable *m_caseStudyTable = nullptr;
    QTextTable *m_choicesTable = nullptr;
    QTextTable *m_explanationTable = nullptr;
    bool m_hasCaseStudy = false;

    ChoiceList m_answerTypes;
    qint32 m_numberOfChoices = 0;
    QChar m_lastChoiceLetter;
    bool m_checkNumberOfSelected = false;
    bool m_allowShuffle = false;
    QString m_caseStudyTitle;
    InspectorItemId m_checkSelectedItem = -1;
};

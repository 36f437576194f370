/*
 * Builds a dialog with one radio button per entry of a fixed table of eleven question kinds, and
 * reads the user's pick back as that entry's kind code and case-study flag. The table drives both
 * ends: the constructor makes the buttons in table order, and checkedIndex maps the checked button
 * back to the same table position, so m_buttons must stay in table order. The first button starts
 * checked and takes focus when the dialog is shown.
 */
#include "AddQuestionFormUnit.h"

#include <HelpSystem.h>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

const std::array<TAddQuestionForm::KindChoice, 11> &TAddQuestionForm::Choices()
{
    // A function-local static, built once on first call. Each entry holds the button's object
    // name, caption, kind code, case-study flag and help context. Kind codes 0 and 1 each appear
    // twice, and only the flag tells those pairs apart.
    static const std::array<KindChoice, 11> choices = {{
        {u"optSingle", u"Multiple Choice (Single Select)", 0, false, 465},
        {u"optMultiple", u"Multiple Choice (Multiple Select)", 1, false, 466},
        {u"optSingleWithCase", u"Multiple Choice (Single Select) with Case Study", 0, true, 467},
        {u"optMultipleCase", u"Multiple Choice (Multiple Select) with Case Study", 1, true, 468},
        {u"optBlank", u"Fill in the Blank", 8, false, 469},
        {u"optSelectPlace", u"Select and Place (Drag and Drop)", 2, false, 470},
        {u"optPoint", u"Point and Shot", 3, false, 471},
        {u"optHotArea", u"Hot Area", 9, false, 472},
        {u"optCreateTree", u"Create a Tree", 4, false, 473},
        {u"optBuildList", u"Build List and Reorder", 5, false, 474},
        {u"optDrag", u"Drop and Connect", 7, false, 475},
    }};
    return choices;
}

TAddQuestionForm::TAddQuestionForm(QWidget *owner)
    : TUIStateForm(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::WindowContextHelpButtonHint)
{
    setObjectName(u"AddQuestionForm"_s);
    setWindowTitle(u"New Question"_s);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(u"Question Type"_s, this);
    auto *groupLayout = new QVBoxLayout(group);
    for (const KindChoice &choice : Choices()) {
        auto *button = new QRadioButton(QString::fromUtf16(choice.caption), group);
        button->setObjectName(QString::fromUtf16(choice.name));
        button->setWhatsThis(HelpSystem::whatsThisText(choice.helpContext));
        groupLayout->addWidget(button);
        m_buttons.append(button);
    }
    // A choice exists even if OK is pressed at once; first() is valid because the table always
    // yields eleven buttons.
    m_buttons.first()->setChecked(true);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int TAddQuestionForm::checkedIndex() const
{
    // The button index equals the table position; for example, checking "Hot Area" gives 7, and
    // GetQuestionKind then returns 9.
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->isChecked())
            return i;
    }
    return -1;
}

quint8 TAddQuestionForm::GetQuestionKind() const
{
    const int index = checkedIndex();
    // With nothing checked this yields 0, the same code as the first button's kind.
    return index < 0 ? 0 : Choices().at(std::size_t(index)).kind;
}

bool TAddQuestionForm::GetWithCaseStudy() const
{
    const int index = checkedIndex();
    return index >= 0 && Choices().at(std::size_t(index)).withCaseStudy;
}

void TAddQuestionForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    QRadioButton *first = m_buttons.first();
    // Focus moves only when the first button can take it and does not already hold it.
    if (first->isEnabled() && !first->hasFocus())
        first->setFocus();
}

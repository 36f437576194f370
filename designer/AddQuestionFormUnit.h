#pragma once

#include <UIStateForm.h>

#include <QList>

#include <array>

class QRadioButton;

// "New Question": the kind of the question to add, one radio button per kind.
class TAddQuestionForm : public TUIStateForm
{
    Q_OBJECT

public:
    struct KindChoice
    {
        const char16_t *name;
        const char16_t *caption;
        quint8 kind;
        bool withCaseStudy;
        int helpContext;
    };
    // The buttons from top to bottom.
    static const std::array<KindChoice, 11> &Choices();

    explicit TAddQuestionForm(QWidget *owner);

    // The kind code of the checked button (0 when none).
    quint8 GetQuestionKind() const;
    // True for the two "with Case Study" buttons.
    bool GetWithCaseStudy() const;
    QRadioButton *Button(int index) const { return m_buttons.value(index); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    int checkedIndex() const;

    QList<QRadioButton *> m_buttons;
};

#pragma once

#include <QDialog>

class QTextEdit;
class TRVStyle;

// The modal instructions window of the question screen: one borderless rich-text view that the
// exam window fills with the instructions of the shown question's kind.
class TInstructionsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TInstructionsForm(QWidget *parent = nullptr);

    QTextEdit *Instructions() const { return RVInstructions; }

protected:
    // Ctrl+Home and Ctrl+End, which the read-only view leaves alone, go to the start and the end
    // of the instructions.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTextEdit *RVInstructions = nullptr;
};

// Creates the window over owner, writes the kind's instructions into it on the given styles and
// shows it modally through the message service; it is freed when closed.
void ShowInstructions(QWidget *owner, const TRVStyle &styles, quint8 kind);

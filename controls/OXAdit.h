#pragma once

#include <QTextEdit>

// The caret directions an editor reports when the caret cannot move any further.
enum TRVGetOutDirection { rvdLeft = 0, rvdUp = 1, rvdRight = 2, rvdDown = 3, rvdTop = 4, rvdBottom = 5 };

// The editor class the question text editor builds on. Kept as one name so the editor can move
// onto the suite's rich-text editor without touching the caret logic below.
using OXAditBase = QTextEdit;

// The rich-text editor of the Designer's editing frames. A caret key that cannot move the caret
// any further (Left at the very start, Down on the last line, ...) is reported through
// OnCaretGetOut after the key was handled as usual, so the frame can move the focus on.
class TCustomOXAdit : public OXAditBase
{
    Q_OBJECT

public:
    explicit TCustomOXAdit(QWidget *parent = nullptr);

    // The direction a caret key reports at the limit of the text, or -1 for keys that never
    // report (Page Up, Page Down and all non-caret keys). Left and Right swap in right-to-left text.
    static int DirectionOfKey(int key, bool isRightToLeft);

Q_SIGNALS:
    void OnCaretGetOut(TCustomOXAdit *sender, TRVGetOutDirection direction);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool isCaretAtLimit(int key, Qt::KeyboardModifiers modifiers) const;
};

class TOXAdit : public TCustomOXAdit
{
    Q_OBJECT

public:
    using TCustomOXAdit::TCustomOXAdit;
};

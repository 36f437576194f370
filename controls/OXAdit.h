#pragma once

#include <RichTextEditor.h>

class QIODevice;
class TRVStyle;

// The caret directions an editor reports when the caret cannot move any further.
enum TRVGetOutDirection { rvdLeft = 0, rvdUp = 1, rvdRight = 2, rvdDown = 3, rvdTop = 4, rvdBottom = 5 };

// The editor class the question text editor builds on: the suite's rich-text editor, whose
// behaviour the question text editor keeps unchanged.
using OXAditBase = RichTextEditor;

// The rich-text editor of the Designer's editing frames. A caret key that cannot move the caret
// any further (Left at the very start, Down on the last line, ...) is reported through
// OnCaretGetOut after the key was handled as usual, so the frame can move the focus on.
// Documents are loaded and saved in the native format through the editor, so an unedited
// document is written back byte for byte as it was read.
class TCustomOXAdit : public OXAditBase
{
    Q_OBJECT

public:
    // The style table must outlive the editor; typing may append styles to it.
    explicit TCustomOXAdit(TRVStyle &styles, QWidget *parent = nullptr);

    // The direction a caret key reports at the limit of the text, or -1 for keys that never
    // report (Page Up, Page Down and all non-caret keys). Left and Right swap in right-to-left text.
    static int DirectionOfKey(int key, bool isRightToLeft);

    // Replaces the content with the stored document that fills the stream from its position
    // to its end; answers whether the whole document could be read (what could be read is
    // shown either way). throws EReadError
    bool LoadRVFFromStream(QIODevice &stream);
    // Writes the stored form of the content at the stream's position. throws EWriteError
    void SaveRVFToStream(QIODevice &stream);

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

#pragma once

#include <QObject>
#include <QTextFormat>

#include <vector>

class QTextEdit;

// Lets a text view scroll sideways to the right edge of a picture wider than the table cell it
// stands in. A table as wide as the view keeps that width whatever it holds: the picture is laid
// out at its own size past the cell's edge, but the view's scroll range and painting end at the
// table. This widens the horizontal scroll range to the pictures' right edge and paints the view from the document's left edge, so the part past the table is
// drawn as it scrolls into view. The tables, the wrapping of text and the document stay as they
// are; a view without such objects is not affected. The helper is a child of the view.
//
// A table marked with HoldsPicturesProperty (a box with a background) instead grows to hold
// its pictures: it is as wide as the view where they fit, else as wide as they need, and all
// such tables of the document take the same width, so boxes set one under the other stay one.
class WideObjectScroll : public QObject
{
    Q_OBJECT

public:
    // Table format property (bool): the table grows to hold its pictures.
    static constexpr int HoldsPicturesProperty = QTextFormat::UserProperty + 9;

    explicit WideObjectScroll(QTextEdit &view);
    WideObjectScroll(const WideObjectScroll &) = delete;
    WideObjectScroll &operator=(const WideObjectScroll &) = delete;

    // The right edge of the picture reaching furthest right, of those laid out, in document
    // pixels (0 when none).
    int picturesRight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followChange(int position, int charsRemoved, int charsAdded);
    // Whether a tracked position still holds a picture.
    bool isPictureAt(int position) const;
    void trackPictures(int position, int charsAdded);
    void widenScrollRange();
    // Sets the width of the tables that hold their pictures.
    void fitHoldingTables();

    QTextEdit &m_view;
    // The positions of the pictures in the document, ascending. Plain numbers moved along by
    // each change, not cursors: every cursor of a document is moved at each of its edits.
    std::vector<int> m_pictures;
    bool m_isWidening = false;
    bool m_isPainting = false;
};

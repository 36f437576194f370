#pragma once

#include <QFrame>

class ImageView32;
class TImageQuestion;

// The Answer page of the picture questions that have one (select and place, hot area): the
// question's picture in a view where the author sets the correct answer with the mouse. It is
// rebuilt from the question each time the page is entered and writes the answer block each
// time it is asked, whether or not anything was clicked.
class PictureAnswerFrame : public QFrame
{
    Q_OBJECT

public:
    ~PictureAnswerFrame() override;
    PictureAnswerFrame(const PictureAnswerFrame &) = delete;
    PictureAnswerFrame &operator=(const PictureAnswerFrame &) = delete;

    // Fills the page from the question's picture and blocks. A picture or block that cannot be
    // read leaves the page empty, and StoreAnswer then leaves the answer block alone.
    virtual void LoadQuestion(const TImageQuestion &question) = 0;
    // Writes the answer block from the page.
    virtual void StoreAnswer(TImageQuestion &question) = 0;
    // No entries, no layers, no picture.
    virtual void ClearPicture() = 0;

    ImageView32 *ScrollView() const { return m_scrollView; }
    bool IsLoaded() const { return m_isLoaded; }

Q_SIGNALS:
    void OnModified(QObject *sender);

protected:
    PictureAnswerFrame(QWidget *parent, const QColor &background);

    void setLoaded(bool value) { m_isLoaded = value; }

private:
    ImageView32 *m_scrollView;
    bool m_isLoaded = false;
};

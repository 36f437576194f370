#pragma once

#include <UIStateForm.h>

#include <QByteArray>

class ImageView32;
class QPushButton;

// The dialog that chooses the background picture of a picture question. It keeps the picture
// file's bytes exactly as read and its format byte (1 GIF, 2 JPEG); the caller reads both after
// an OK with Changed() set. File choosers and boxes go through the message service.
class TBackgroundImageForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TBackgroundImageForm(QWidget *parent = nullptr);
    ~TBackgroundImageForm() override;

    // Loads the dialog from a question's picture bytes and format byte; changed := false.
    // throws PictureError
    void SetPicture(const QByteArray &picture, quint8 format);
    // The dialog's picture bytes (empty without a picture).
    QByteArray GetPicture() const { return m_picture; }
    quint8 PictureFormat() const { return m_pictureFormat; }
    bool Changed() const { return m_isChanged; }

    ImageView32 *ScrollView() const { return m_scrollView; }
    QPushButton *cmdLoad() const { return m_load; }
    QPushButton *cmdSave() const { return m_save; }
    QPushButton *cmdClear() const { return m_clear; }
    QPushButton *cmdOK() const { return m_ok; }

    void cmdLoadClick();
    void cmdSaveClick();
    void cmdClearClick();
    // OK: refused, with a box, for a picture smaller than 100 by 100.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateButtons();
    QString chooseOpenFile();
    QString chooseSaveFile(const QString &filter, const QString &suffix);

    QByteArray m_picture;
    quint8 m_pictureFormat = 0;
    bool m_isChanged = false;
    ImageView32 *m_scrollView = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

/*
 * Shows one background picture and lets the author load a GIF or JPEG file, save the held bytes
 * under a new name, or clear the picture; OK refuses a picture smaller than 100 by 100 pixels. The
 * bytes stay exactly as read, next to a format byte, while the viewer's model holds the decoded
 * bitmap. updateButtons reads that model to enable Save and Clear, so it follows every change of
 * the bitmap. SetPicture loads the dialog and clears the changed flag, and a successful load or a
 * confirmed clear sets it.
 */
#include "BackgroundImageFormUnit.h"

#include <FileErrors.h>
#include <FileDialogs.h>
#include <MessageService.h>
#include <OXAMessageDialog.h>
#include <PictureDrawing.h>
#include <QuestionLayouts.h>
#include <ReadLockedFile.h>
#include <SafeSave.h>
#include <SaveDialogPath.h>

#include <HelpSystem.h>
#include <ImageView32.h>
#include <PictureDecoder.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Smallest width and height, in pixels, that accept lets a non-empty picture have: 150 by 80 is
// refused because 80 < 100.
constexpr int MinimalSide = 100;

// The file system's names are case-sensitive: the filters name the upper-case extensions too.
const QString OpenFilter = u"All (*.gif *.jpg *.jpeg *.GIF *.JPG *.JPEG);;"
                           "GIF Image File (*.gif *.GIF);;"
                           "JPEG Image File (*.jpg *.jpeg *.JPG *.JPEG)"_s;

// Chooses the decoder by the format byte. Empty bytes, or a byte that is neither GIF nor JPEG,
// give a null image instead of an exception.
QImage decode(const QByteArray &bytes, quint8 format)
{
    if (bytes.isEmpty())
        return {};
    if (format == quint8(::PictureFormat::Gif))
        return DecodePicture(bytes, PictureCoding::Gif, PictureDrawing::Limits());
    if (format == quint8(::PictureFormat::Jpeg))
        return DecodePicture(bytes, PictureCoding::Jpeg, PictureDrawing::Limits());
    return {};
}

} // namespace

// Puts the viewer beside a column of buttons: Load, Save As, Clear, a stretch, then OK and Cancel.
TBackgroundImageForm::TBackgroundImageForm(QWidget *parent)
    : TUIStateForm(parent)
{
    setWindowTitle(u"Background Image"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_scrollView = new ImageView32(this);
    m_scrollView->setObjectName(u"ScrollView"_s);
    m_scrollView->SetColor(palette().color(QPalette::Dark));
    m_scrollView->setFocusPolicy(Qt::StrongFocus);
    HelpSystem::setHelpContext(m_scrollView, 504);
    m_load = new QPushButton(u"&Load..."_s, this);
    m_save = new QPushButton(u"Save &As..."_s, this);
    m_clear = new QPushButton(u"&Clear"_s, this);
    m_ok = new QPushButton(u"OK"_s, this);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    m_load->setObjectName(u"cmdLoad"_s);
    m_save->setObjectName(u"cmdSave"_s);
    m_clear->setObjectName(u"cmdClear"_s);
    m_ok->setObjectName(u"cmdOK"_s);
    m_cancel->setObjectName(u"cmdCancel"_s);
    HelpSystem::setHelpContext(m_load, 502);
    HelpSystem::setHelpContext(m_save, 501);
    HelpSystem::setHelpContext(m_clear, 503);
    HelpSystem::setHelpContext(m_ok, 400);
    HelpSystem::setHelpContext(m_cancel, 401);
    m_ok->setDefault(true);
    // Save and Clear stay off until SetPicture or Load puts a bitmap in the viewer; after that,
    // updateButtons keeps them in step.
    m_save->setEnabled(false);
    m_clear->setEnabled(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_load);
    buttons->addWidget(m_save);
    buttons->addWidget(m_clear);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QHBoxLayout(this);
    // Stretch factor 1 gives the viewer all the width the button column does not need.
    layout->addWidget(m_scrollView, 1);
    layout->addLayout(buttons);
    resize(520, 380);

    connect(m_load, &QPushButton::clicked, this, &TBackgroundImageForm::cmdLoadClick);
    connect(m_save, &QPushButton::clicked, this, &TBackgroundImageForm::cmdSaveClick);
    connect(m_clear, &QPushButton::clicked, this, &TBackgroundImageForm::cmdClearClick);
    connect(m_ok, &QPushButton::clicked, this, &TBackgroundImageForm::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TBackgroundImageForm::reject);
}

TBackgroundImageForm::~TBackgroundImageForm() = default;

void TBackgroundImageForm::SetPicture(const QByteArray &picture, quint8 format)
{
    m_pictureFormat = format;
    m_picture = picture;
    m_scrollView->Model().SetBitmap(decode(m_picture, format));
    updateButtons();
    // Cleared last, so a picture handed in by the caller is never reported back as the author's
    // change.
    m_isChanged = false;
}

void TBackgroundImageForm::updateButtons()
{
    // Follows the decoded bitmap in the viewer, not m_picture, so bytes that decode to nothing
    // leave Save and Clear disabled.
    const bool hasPicture = !m_scrollView->Model().BitmapEmpty();
    m_save->setEnabled(hasPicture);
    m_clear->setEnabled(hasPicture);
}

void TBackgroundImageForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    // On each show the focus goes to the viewer, not to the default OK button.
    m_scrollView->setFocus();
}

QString TBackgroundImageForm::chooseOpenFile()
{
    QFileDialog dialog(this, u"Insert Picture From File"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(OpenFilter);
    // value(0) gives an empty string when the dialog returns no file, which cmdLoadClick takes as
    // a cancel.
    return RunOpenDialog(dialog).value(0);
}

QString TBackgroundImageForm::chooseSaveFile(const QString &filter, const QString &suffix)
{
    QFileDialog dialog(this);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    return RunSaveDialog(dialog);
}

void TBackgroundImageForm::cmdLoadClick()
{
    const QString path = chooseOpenFile();
    if (path.isEmpty())
        return;
    // The absolute path is the one the error boxes name.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    // A pipe or a device is refused by the read below, with its name.
    if (!QFileInfo::exists(fullPath) || QFileInfo(fullPath).isDir()) {
        ErrorBox(this, u"Cannot find the file '%1'. Make sure the path and filename are correct."_s.arg(fullPath));
        return;
    }
    // The format comes from the file name; a name with no known format ends the load without a
    // box.
    const std::optional<::PictureFormat> format = PictureFormatOfFileName(fullPath);
    if (!format)
        return;
    // A file that cannot be read or decoded changes nothing here.
    QByteArray bytes;
    try {
        bytes = readBoundedFile(fullPath);
    } catch (const ENotRegularFile &error) {
        ErrorBox(this, error.Message());
        return;
    } catch (const EFOpenError &) {
        ErrorBox(this, u"Cannot open the file '%1'."_s.arg(fullPath));
        return;
    } catch (const EInOutError &error) {
        ErrorBox(this, error.Message());
        return;
    }
    // Each read failure shows its own box and returns before any member changes.
    QImage bitmap;
    try {
        bitmap = decode(bytes, quint8(*format));
    } catch (const Exception &error) {
        ErrorBox(this, CannotOpenFileText(fullPath, error.Message()));
        return;
    }
    // Format, bitmap and bytes change only after both the read and the decode succeeded, so a
    // failed load keeps the previous picture.
    m_pictureFormat = quint8(*format);
    m_scrollView->Model().SetBitmap(bitmap);
    m_picture = bytes;
    updateButtons();
    m_isChanged = true;
}

void TBackgroundImageForm::cmdSaveClick()
{
    QString filter, suffix;
    // Save offers only the format the bytes already have and writes them unchanged. With neither
    // format set, it returns before any dialog opens.
    if (m_pictureFormat == quint8(::PictureFormat::Gif)) {
        filter = u"GIF Image File (*.gif)"_s;
        suffix = u"gif"_s;
    } else if (m_pictureFormat == quint8(::PictureFormat::Jpeg)) {
        filter = u"JPEG Image File (*.jpg)"_s;
        suffix = u"jpg"_s;
    } else {
        return;
    }
    const QString path = chooseSaveFile(filter, suffix);
    if (path.isEmpty())
        return;
    try {
        // An exception from Write or Commit shows its message in a box.
        SafeSave save(path);
        save.Write([this](QIODevice &device) { device.write(m_picture); });
        save.Commit();
    } catch (const Exception &error) {
        ErrorBox(this, error.Message());
    }
}

void TBackgroundImageForm::cmdClearClick()
{
    if (WarningYesNoBox(this, u"Are you sure you want to clear the background image?"_s) != IDYES)
        return;
    // The format byte is left as it was; the caller sees Changed set and empty bytes.
    m_scrollView->Model().ClearBitmap();
    m_picture.clear();
    updateButtons();
    m_isChanged = true;
}

void TBackgroundImageForm::accept()
{
    const ImageViewModel &model = m_scrollView->Model();
    // An empty picture passes, so OK after Clear is allowed.
    if (!model.BitmapEmpty() && (model.BitmapHeight() < MinimalSide || model.BitmapWidth() < MinimalSide)) {
        InformationBox(this, u"The minimal size of a background image is 100x100 pixels. Please select another image."_s);
        return;
    }
    TUIStateForm::accept();
}

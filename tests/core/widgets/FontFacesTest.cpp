#include <ApplicationTitle.h>
#include <CommandIcons.h>
#include <FontFaces.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QFont face(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt appends the display name to every caption on X11; the program's title must not become one,
// or "Confirm Question Delete" would read "Confirm Question Delete — Orvanta Designer".
TEST(ApplicationTitle, NamesTheProgramWithoutBecomingPartOfCaptions)
{
    const QString executableName = QCoreApplication::applicationName();
    const auto restore = qScopeGuard([] { SetApplicationTitle(QString()); });
    SetApplicationTitle(u"Orvanta Designer"_s);
    EXPECT_EQ(ApplicationTitle(), u"Orvanta Designer"_s);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u"Orvanta Designer"_s);

    // A display name of its own would no longer follow the application's name.
    QCoreApplication::setApplicationName(u"probe"_s);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u"probe"_s);

    SetApplicationTitle(QString());
    EXPECT_EQ(QCoreApplication::applicationName(), executableName);
}

// Each face the forms name resolves to itself or to one of its substitutes, and the form font's
// alphabet is as wide as Tahoma's at 8 points (52 letters of 6 pixels on average), which the
// desktop's default face is not.
TEST(FontFaces, NamedFacesResolveToFacesOfTheirWidth)
{
    const QFont previous = QApplication::font();
    const auto restore = qScopeGuard([previous] { QApplication::setFont(previous); });
    InstallFontFaces();

    for (const QString &named : {u"Tahoma"_s, u"MS Sans Serif"_s, u"Arial"_s, u"Courier New"_s}) {
        SCOPED_TRACE(named.toStdString());
        const QString resolved = QFontInfo(face(named, 11)).family();
        const QStringList accepted = QStringList{named} + SubstituteFaces(named);
        EXPECT_TRUE(accepted.contains(resolved)) << resolved.toStdString();
    }

    EXPECT_EQ(QApplication::font().family(), u"Tahoma"_s);
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
    const QString alphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    const int width = QFontMetrics(FormFont()).horizontalAdvance(alphabet);
    EXPECT_GE(width, 290);
    EXPECT_LE(width, 334);
    EXPECT_GE(QFontMetrics(FormFont()).height(), 12) << "the forms' rows are 13 pixels high";
}

// Commands that do different things never share a picture, with or without an icon theme: undo
// is not "previous", cut is not "delete", print and paste are not a green circle and a tick.
TEST(CommandIcons, DifferentCommandsHaveDifferentPictures)
{
    const QStringList drawn{u"document-new"_s, u"document-open"_s, u"document-save"_s, u"document-print"_s,
                            u"document-print-preview"_s, u"edit-cut"_s, u"edit-copy"_s, u"edit-paste"_s,
                            u"edit-undo"_s, u"edit-redo"_s, u"edit-find"_s, u"edit-find-replace"_s,
                            u"insert-image"_s, u"help-browser"_s};
    QList<QImage> pictures;
    for (const QString &name : drawn) {
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = DrawnCommandIcon(name);
        ASSERT_FALSE(icon.isNull());
        const QImage picture = pictureOf(icon);
        EXPECT_FALSE(pictures.contains(picture)) << "same picture as another command";
        pictures.append(picture);
    }
    EXPECT_TRUE(DrawnCommandIcon(u"no-such-command"_s).isNull());

    InstallIconTheme();
    QList<QImage> themed;
    for (const QString &name : drawn + QStringList{u"go-previous"_s, u"go-next"_s, u"edit-delete"_s}) {
        SCOPED_TRACE(name.toStdString());
        if (!QIcon::hasThemeIcon(name))
            continue;
        const QImage picture = pictureOf(CommandIcon(name));
        EXPECT_FALSE(themed.contains(picture)) << "same picture as another command";
        themed.append(picture);
    }
}

// Without a desktop the installed themes are still found, and the shipped theme is chosen when
// the desktop names none.
TEST(CommandIcons, ShippedThemeIsFoundWithoutADesktop)
{
    const QString shipped = QString::fromUtf16(ShippedIconTheme);
    const QString folder =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, u"icons/"_s + shipped, QStandardPaths::LocateDirectory);
    if (folder.isEmpty())
        GTEST_SKIP() << "the icon theme is not installed (scripts/setup installs it)";
    InstallIconTheme();
    EXPECT_EQ(QIcon::themeName(), shipped);
    for (const QString &name : {u"document-print"_s, u"edit-cut"_s, u"edit-paste"_s, u"edit-undo"_s})
        EXPECT_TRUE(QIcon::hasThemeIcon(name)) << name.toStdString();
}

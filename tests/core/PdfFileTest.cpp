#include <PdfFile.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The writer tells of each page as it is done and the next one starts, whoever asks for the
// next page through the paint device.
TEST(PdfFile, EveryPageButTheLastIsToldOfWhenDone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"pages.pdf"_s);
    QStringList events;
    PdfFileSettings settings{u"Title"_s, u"Test"_s, QPageLayout(), 72};
    settings.PageDone = [&events] { events << u"done"_s; };
    WritePdfFile(path, settings, [&events](QPdfWriter &writer) {
        QPagedPaintDevice &device = writer;
        QPainter painter(&device);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                EXPECT_TRUE(device.newPage());
            events << u"page %1"_s.arg(page);
            painter.drawText(20, 20, QString::number(page));
        }
    });
    EXPECT_EQ(events, QStringList({u"page 1"_s, u"done"_s, u"page 2"_s, u"done"_s, u"page 3"_s}));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
}

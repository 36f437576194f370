/*
 * Writes the PDF into a temporary folder, runs pdftotext with -bbox to print HTML on stdout, and
 * turns each word element into "x y word" with two decimals. A "--- page" entry is added at each
 * page element.
 */
#include "PdfWords.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

QStringList placedWords(const QByteArray &pdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"pages.pdf"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QProcess process;
    process.start(u"pdftotext"_s, {u"-bbox"_s, path, u"-"_s});
    // The wait is at most 60 seconds. If the tool cannot start, stdout is empty and the list comes
    // back empty.
    EXPECT_TRUE(process.waitForFinished(60000));
    static const QRegularExpression entry(
        u"<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"_s);
    QStringList words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = entry.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Only the "<page " alternative leaves both captures empty, because every word match
        // captures at least one digit of xMin.
        if (match.captured(3).isEmpty() && match.captured(1).isEmpty()) {
            words.append(u"--- page"_s);
            continue;
        }
        words.append(u"%1 %2 %3"_s.arg(match.captured(1).toDouble(), 0, 'f', 2)
                         .arg(match.captured(2).toDouble(), 0, 'f', 2)
                         .arg(match.captured(3)));
    }
    return words;
}

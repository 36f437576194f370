/*
 * Maps RTF character sets (\fcharset) to Windows code pages, and decodes bytes in a given code
 * page. codePageOfCharset picks the code page that decode is then given. decode turns the code
 * page into a Qt encoding name through encodingName. Code page 1252, code pages with no name here,
 * and names Qt cannot open are all handed to CodePage::decodeAnsi.
 */
#include "RtfCodePages.h"

#include <CodePage.h>

#include <QStringDecoder>

namespace RtfCodePages {

namespace {

// Qt's name of a Windows code page, or nullptr when it has none.
const char *encodingName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 1361: return "Johab";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

} // namespace

// Charset 0 gives 1252 directly, not the fallback. Any value not listed gives the fallback, so a
// font whose charset was never read (-1) follows the document's code page. Example: 204 gives
// 1251, and decode then opens "windows-1251".
int codePageOfCharset(int charset, int fallback)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return fallback;
    }
}

QString decode(const QByteArray &bytes, int codePage)
{
    const char *name = encodingName(codePage);
    if (codePage == 1252 || !name)
        return CodePage::decodeAnsi(bytes);
    // Stateless decoding keeps no state between calls, so each call must hold whole characters;
    // the reader passes one buffered run at a time.
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return CodePage::decodeAnsi(bytes);
    return decoder.decode(bytes);
}

} // namespace RtfCodePages

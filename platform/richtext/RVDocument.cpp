/*
 * Builds the model's items and reads them back: a picture's or table's numeric property from its
 * property lines, text, picture and list-marker items with the header fields each kind stores, the
 * count a list reaches after one more marker, and the document's plain text.
 */
#include "RVDocument.h"

#include <climits>

using namespace Qt::Literals::StringLiterals;

qint64 RVItem::property(const QByteArray &name, qint64 fallback) const
{
    // The first line whose key, the part before '=', equals name decides the result. "width=32"
    // gives 32, and "width=abc" gives the fallback without looking at later lines. A line that
    // starts with '=' never matches.
    for (const QByteArray &line : properties) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals) == name) {
            bool isNumber = false;
            const qint64 value = line.mid(equals + 1).toLongLong(&isNumber);
            return isNumber ? value : fallback;
        }
    }
    return fallback;
}

RVItem RVItem::makeText(int styleNo, int paraNo, const QString &text, bool isUnicode, int options)
{
    RVItem item;
    item.kind = RVItemKind::Text;
    item.styleNo = styleNo;
    item.paraNo = paraNo;
    // The Unicode bit comes only from isUnicode, whatever options carries: options 9 with
    // isUnicode false gives 1.
    item.options = (options & ~RVItemOption::Unicode) | (isUnicode ? RVItemOption::Unicode : 0);
    item.text = text;
    return item;
}

RVItem RVItem::makePicture(const QByteArray &className, const QByteArray &bytes, int paraNo, int options)
{
    RVItem item;
    item.kind = RVItemKind::Picture;
    item.paraNo = paraNo;
    item.options = options;
    item.saveType = int(RVSaveType::Binary);
    // A picture's single extra field is its vertical alignment, stored as 0.
    item.extra = {0};
    item.className = className;
    item.body = bytes;
    return item;
}

RVItem RVItem::makeListMarker(int listNo, int level, int startFrom, bool reset, int paraNo)
{
    RVItem item;
    item.kind = RVItemKind::ListMarker;
    item.paraNo = paraNo;
    item.extra = {listNo, level, startFrom, reset ? 1 : 0};
    return item;
}

ListCount ListCount::after(const RVItem &marker) const
{
    // A reset marker shows its own start value whatever the list had counted before it, and marks
    // the count as restarted.
    if (marker.isReset())
        return {marker.startFrom(), true};
    // A stored start value near the end of the int range stays there.
    return {number == INT_MAX ? number : number + 1, isRestarted};
}

QString documentPlainText(const RVDocument &document)
{
    QString text;
    bool isFirst = true;
    for (const RVItem &item : document.items) {
        if (item.kind == RVItemKind::Checkpoint)
            continue;
        const bool lineBreak = item.options & RVItemOption::LineBreakBefore;
        // Items "a" and then "b", which starts a new paragraph, give "a\nb". A leading paragraph
        // start adds nothing, so the text never opens with an empty line unless the first item has
        // a line break before it.
        if (isFirst ? lineBreak : (item.startsParagraph() || lineBreak))
            text += u'\n';
        isFirst = false;
        if (item.kind == RVItemKind::Text)
            text += item.text;
    }
    return text;
}

/*
 * Converts between the item model and a QTextDocument, in both directions. On load, ItemInserter
 * makes each paragraph start a block and each in-paragraph line break a U+2028. Every non-text
 * item becomes an object replacement character whose char format carries the whole RVItem.
 * Pictures either keep their stored bytes and are decoded by the document's RVObjectHandler, or,
 * when the document has a largest picture side set, are added as scaled image resources. On save,
 * collectRange walks the fragments through ItemCollector, which rebuilds the items from the
 * StyleNo, ParaNo, Tag and Item format properties and joins neighbouring text. The style
 * conversion functions rewrite those indices, and removal helpers drop the resources of removed
 * pictures.
 */
#include "RVDocumentBridge.h"

#include "BuiltInStyles.h"
#include "RVFCodec.h"
#include "RVObjectHandler.h"

#include <CodePage.h>
#include <PictureBudget.h>
#include <PictureDecoder.h>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

#include <atomic>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// U+2028 marks a line break inside a paragraph, while a block boundary marks a new paragraph. Both
// ItemInserter and ItemCollector rely on this split.
constexpr QChar kLineBreak = QChar::LineSeparator;

// A missing or out-of-range index falls back to style 0. For example, value 5 with count 3 gives
// 0, and an invalid variant also gives 0.
int validIndex(const QVariant &value, std::size_t count)
{
    const int index = value.isValid() ? value.toInt() : 0;
    return index >= 0 && std::size_t(index) < count ? index : 0;
}

// The dynamic property of a QTextDocument that holds its largest picture side.
constexpr const char *kLargestPictureSideProperty = "rvLargestPictureSide";

QImage placeholderImage()
{
    // A fixed 24 by 24 bitmap stands for any picture that cannot be decoded, both on screen and in
    // print.
    QImage image(24, 24, QImage::Format_RGB32);
    QPainter painter(&image);
    drawMissingPicture(painter, QRectF(0, 0, 24, 24));
    return image;
}

QString newPictureName()
{
    // The counter is shared by all documents and threads, so each call answers a distinct name
    // ("rvpicture:1", "rvpicture:2", …). The name serves as the resource URL and the ImageName of
    // the format.
    static std::atomic<int> counter{0};
    return u"rvpicture:%1"_s.arg(++counter);
}

QTextCharFormat objectFormat(const RVItem &item, const TRVStyle &styles)
{
    // The object takes style 0's font. The custom object type routes painting to the registered
    // handler. The stored item lets ItemCollector::addFragment give back the item unchanged.
    QTextCharFormat format = textStyleFormat(styles, 0);
    format.setObjectType(RVItemObjectType);
    format.setProperty(RVTextProperty::Item, QVariant::fromValue(item));
    return format;
}

// The layout size of a picture: its stored width and height where the item has them, kept
// within what a screen can show, else the size given.
QSizeF pictureLayoutSize(const RVItem &item, QSize size)
{
    // A stored width of 20000 with no stored height, and a size of 100 by 50, gives 16384 by 50. A
    // property of 0 or less counts as absent.
    const qint64 width = item.property("width", 0);
    const qint64 height = item.property("height", 0);
    constexpr qint64 kLargestSide = 16384;
    return {qreal(width > 0 ? qMin(width, kLargestSide) : size.width()),
            qreal(height > 0 ? qMin(height, kLargestSide) : size.height())};
}

// The bitmap of a picture item scaled to fit pixels on either side, or a placeholder; decodedSize
// is the size it was decoded at. It is decoded within the screen's picture pool, as a picture
// painted on screen is: bitmaps shown longest ago make room for it first.
QImage printedPicture(const RVItem &item, int pixels, QSize &decodedSize)
{
    const std::optional<PictureCoding> coding = pictureCodingOf(item.className);
    QImage image;
    if (coding) {
        // A new budget for each picture. A picture that is unreadable, or too large for the pool,
        // falls through to the placeholder, and decodedSize then becomes 24 by 24.
        PictureBudget budget;
        const int picture = budget.add(item.body, *coding);
        if (budget.isReadable(picture) && budget.fitsPool(picture)) {
            const QImage &decoded = budget.bitmap(picture);
            decodedSize = decoded.size();
            image = boundedPicture(decoded, pixels);
        }
    }
    if (image.isNull()) {
        image = placeholderImage();
        decodedSize = image.size();
    }
    return image;
}

// Whether the cursor stands after an item shown on its line (checkpoints show nothing).
bool followsOnLine(const QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    // Scans backward from the cursor over the block's text up to the cursor. Reaching a U+2028 or
    // the block start means nothing is shown before it on this line. Any character other than an
    // object replacement character counts as shown.
    const QString text = block.text().left(cursor.positionInBlock());
    for (qsizetype at = text.size() - 1; at >= 0; --at) {
        if (text[at] == kLineBreak)
            return false;
        if (text[at] != QChar::ObjectReplacementCharacter)
            return true;
        QTextCursor probe(block);
        // A cursor's charFormat is the format of the character before its position, so at + 1
        // reads the format of the character at index at. Only checkpoint objects are skipped; any
        // other object, or an object with no stored item, counts as shown.
        probe.setPosition(block.position() + int(at) + 1);
        const QVariant stored = probe.charFormat().property(RVTextProperty::Item);
        if (!stored.isValid() || stored.value<RVItem>().kind != RVItemKind::Checkpoint)
            return true;
    }
    return false;
}

// A picture on screen keeps only its stored bytes; the document's object handler decodes it
// when it is painted.
void insertStoredPicture(QTextCursor &cursor, const RVItem &item, const TRVStyle &styles)
{
    QTextDocument &document = *cursor.document();
    // Registers the handler first, so that the handler can paint the object once it is laid out.
    // An invalid size from addPicture means the bytes gave no size, and the layout then uses the
    // placeholder's 24 by 24.
    RVObjectHandler &handler = registerRVObjectHandler(document, styles);
    const QString name = newPictureName();
    QSize size = handler.addPicture(document, name, item);
    if (!size.isValid())
        size = placeholderImage().size();
    const QSizeF shown = pictureLayoutSize(item, size);
    QTextCharFormat format = objectFormat(item, styles);
    // The format names the picture that addPicture was given, which ties this character to the
    // handler's picture. Width and height fix the laid-out size, so the layout does not have to
    // wait for decoding.
    format.setProperty(QTextFormat::ImageName, name);
    format.setProperty(QTextFormat::ImageWidth, shown.width());
    format.setProperty(QTextFormat::ImageHeight, shown.height());
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

QTextCharFormat itemTextFormat(const RVItem &item, const TRVStyle &styles)
{
    QTextCharFormat format = textStyleFormat(styles, item.styleNo);
    // The tag is set only when it is non-zero. ItemCollector reads a missing Tag as 0, so untagged
    // text keeps the plain style format.
    if (item.tag != 0)
        format.setProperty(RVTextProperty::Tag, item.tag);
    return format;
}

QTextBlockFormat itemBlockFormat(const RVItem &item, const TRVStyle &styles)
{
    QTextBlockFormat format = paraStyleFormat(styles, item.paraNo);
    if (item.options & RVItemOption::PageBreakBefore) {
        format.setProperty(RVTextProperty::PageBreak, true);
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    }
    if (item.kind == RVItemKind::ListMarker) {
        // The list index is checked, and the level is clamped to the levels that exist: level 7 of
        // a 3-level list uses level index 2. With LeftIndent 24 and MarkerIndent 0 the text indent
        // is −24, which starts the marker's line at 0.
        const auto &lists = styles.ListStyles();
        if (item.listNo() >= 0 && std::size_t(item.listNo()) < lists.size()
            && !lists[std::size_t(item.listNo())].Levels.empty()) {
            const auto &levels = lists[std::size_t(item.listNo())].Levels;
            const TRVListLevel &level = levels[std::size_t(qBound(0, item.level(), int(levels.size()) - 1))];
            format.setLeftMargin(level.LeftIndent);
            format.setTextIndent(level.MarkerIndent - level.LeftIndent);
        }
    }
    return format;
}

// Collects the items of a range of a QTextDocument: into a document, or handed one by one to a
// sink so that a long text's items are never all held. The last item is kept back until the next
// one starts, since text that follows in the same style joins it.
class ItemCollector
{
public:
    // Styles are non-const because addText may append a Unicode copy of a style. When a sink is
    // given, every item goes to the sink and the document stays empty.
    explicit ItemCollector(TRVStyle &styles, const RVItemSink *sink = nullptr) : m_styles(styles), m_sink(sink) {}

    RVDocument take()
    {
        // Flushes first, so the held-back last item is included. take must be called at the end,
        // or that item is lost.
        flush();
        return std::move(m_document);
    }

    void beginBlock(const QTextBlock &block)
    {
        // Resets all per-paragraph state. The block's own char format is kept for the empty text
        // item that endBlock may add.
        const QTextBlockFormat format = block.blockFormat();
        m_paraNo = validIndex(format.property(RVTextProperty::ParaNo), m_styles.ParaStyles().size());
        m_pageBreak = format.boolProperty(RVTextProperty::PageBreak);
        m_blockHasItems = false;
        m_lineBreakPending = false;
        m_mergeable = false;
        m_emptyFormat = block.charFormat();
    }

    void endBlock()
    {
        // An empty block, or one that ends on a line break, adds an empty text item, so that the
        // empty paragraph or the trailing empty line is written. For example, a block "ab"
        // followed by U+2028 gives "ab" and then an empty item with LineBreakBefore.
        if (!m_blockHasItems || m_lineBreakPending)
            addText(QString(), m_emptyFormat);
    }

    void addFragment(const QString &text, const QTextCharFormat &format)
    {
        const QVariant stored = format.property(RVTextProperty::Item);
        const bool isObject = format.objectType() == RVItemObjectType || format.isImageFormat();
        // Each replacement character in a fragment is a separate object. Equal objects side by
        // side share one fragment, so each one is added again.
        if (isObject && stored.isValid()) {
            for (qsizetype index = 0; index < text.size(); ++index)
                addObject(stored.value<RVItem>());
            return;
        }
        if (format.isImageFormat())
            return; // a picture without stored bytes cannot be kept
        QString kept = text;
        // Removes the shown-only breaks that breakBeforeOwnLinePicture inserts before pictures, so
        // they never turn into stored line breaks.
        if (format.boolProperty(RVTextProperty::LayoutBreak))
            kept.remove(kLineBreak);
        if (kept.isEmpty())
            return;
        const QStringList parts = kept.split(kLineBreak);
        // For "a" U+2028 "b" this gives the item "a", then a pending break, then "b" with
        // LineBreakBefore. Text after a break never joins the text before it.
        for (qsizetype index = 0; index < parts.size(); ++index) {
            if (index > 0) {
                m_lineBreakPending = true;
                m_mergeable = false;
                // If the fragment ends on the break, endBlock's empty item takes this fragment's
                // format.
                m_emptyFormat = format;
            }
            if (!parts[index].isEmpty())
                addText(parts[index], format);
        }
    }

private:
    int nextOptions()
    {
        // The first item of a block starts the paragraph and takes the block's page break. Later
        // items continue the paragraph. The pending line break is used up here, and the block is
        // marked as having items.
        int options = m_blockHasItems ? RVItemOption::ContinuesParagraph : 0;
        if (!m_blockHasItems && m_pageBreak)
            options |= RVItemOption::PageBreakBefore;
        if (m_lineBreakPending)
            options |= RVItemOption::LineBreakBefore;
        m_lineBreakPending = false;
        m_blockHasItems = true;
        return options;
    }

    void addObject(RVItem item)
    {
        // Checkpoints keep their stored paragraph and options and do not call nextOptions. The
        // next real item therefore still starts the paragraph, which matches ItemInserter putting
        // checkpoints in after the paragraph has begun.
        m_mergeable = false;
        if (item.kind != RVItemKind::Checkpoint) {
            item.paraNo = m_paraNo;
            // Of the stored options, only the Unicode bit is kept. The other bits come from where
            // the object now stands.
            item.options = (item.options & RVItemOption::Unicode) | nextOptions();
        }
        push(std::move(item));
    }

    void addText(const QString &text, const QTextCharFormat &format)
    {
        // A missing Tag reads as 0.
        int styleNo = validIndex(format.property(RVTextProperty::StyleNo), m_styles.TextStyles().size());
        const qint32 tag = format.property(RVTextProperty::Tag).toInt();
        const TFontInfo &style = m_styles.TextStyles()[std::size_t(styleNo)];
        // Text that a single-byte style cannot encode moves to a Unicode copy of that style.
        // findOrAppendTextStyle reuses an equal copy or appends one.
        if (!style.Unicode && !CodePage::canEncodeAnsi(text)) {
            TFontInfo unicode = style;
            unicode.Unicode = true;
            styleNo = findOrAppendTextStyle(m_styles, unicode);
        }
        // Text joins the held item only when the last thing added was text, no line break comes
        // between them, and the final style and tag are equal.
        if (m_mergeable && !m_lineBreakPending && m_pending) {
            RVItem &last = *m_pending;
            if (last.styleNo == styleNo && last.tag == tag) {
                last.text += text;
                return;
            }
        }
        // Read from the chosen style, so the Unicode option matches the style the item is stored
        // with.
        const bool isUnicode = m_styles.TextStyles()[std::size_t(styleNo)].Unicode;
        RVItem item = RVItem::makeText(styleNo, m_paraNo, text, isUnicode, nextOptions());
        item.tag = tag;
        push(std::move(item));
        m_mergeable = true;
    }

    void push(RVItem item)
    {
        // Emits the previously held item first, so at most one item is ever held.
        flush();
        m_pending = std::move(item);
    }

    void flush()
    {
        if (!m_pending)
            return;
        // The sink is handed the held item, and it is dropped afterwards, while without a sink the
        // item is moved into the document.
        if (m_sink != nullptr)
            (*m_sink)(*m_pending);
        else
            m_document.items.append(std::move(*m_pending));
        m_pending.reset();
    }

    TRVStyle &m_styles;
    const RVItemSink *m_sink;
    RVDocument m_document;
    std::optional<RVItem> m_pending;
    int m_paraNo = 0;
    bool m_pageBreak = false;
    bool m_blockHasItems = false;
    bool m_lineBreakPending = false;
    bool m_mergeable = false;
    QTextCharFormat m_emptyFormat;
};

// The names of the pictures between the positions from and to.
QStringList pictureNamesIn(const QTextDocument &document, int from, int to)
{
    QStringList pictures;
    // A fragment counts when its start lies in [from, to). Both stored pictures and printed images
    // set ImageName, so both kinds are found.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() < from || fragment.position() >= to)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.hasProperty(QTextFormat::ImageName))
                pictures.append(format.stringProperty(QTextFormat::ImageName));
        }
    }
    return pictures;
}

void dropPictureResources(QTextDocument &document, const QStringList &pictures)
{
    for (const QString &name : pictures) {
        // Overwrites both resource kinds under the name with an empty QVariant, so the document
        // stops holding that picture's data.
        document.addResource(QTextDocument::ImageResource, QUrl(name), QVariant());
        document.addResource(RVPictureResource, QUrl(name), QVariant());
    }
}

} // namespace

QTextCharFormat textStyleFormat(const TRVStyle &styles, int styleNo)
{
    // Colors that toQColor makes invalid (clNone, clDefault) leave the format's colors unset. A
    // character scale is applied only when it is positive and not 100, clamped to 1..4000. Only
    // the sign of VShift is used, choosing superscript or subscript.
    const TFontInfo &style = styles.textStyle(styleNo);
    QTextCharFormat format;
    QFont font(style.FontName);
    font.setPointSize(shownFontSize(style.Size));
    font.setBold(style.Style & RVFontStyle::fsBold);
    font.setItalic(style.Style & RVFontStyle::fsItalic);
    font.setUnderline(style.Style & RVFontStyle::fsUnderline);
    font.setStrikeOut(style.Style & RVFontStyle::fsStrikeOut);
    font.setOverline(style.StyleEx & RVFontStyleEx::rvfsOverline);
    if (style.StyleEx & RVFontStyleEx::rvfsAllCaps)
        font.setCapitalization(QFont::AllUppercase);
    if (style.CharSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.CharSpacing);
    if (style.CharScale != 100 && style.CharScale > 0)
        font.setStretch(qBound(1, style.CharScale, 4000));
    format.setFont(font);
    if (const QColor color = toQColor(style.Color); color.isValid())
        format.setForeground(color);
    if (const QColor back = toQColor(style.BackColor); back.isValid())
        format.setBackground(back);
    if (style.VShift > 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (style.VShift < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Records the index so that ItemCollector and the style conversions can find the stored style
    // again.
    format.setProperty(RVTextProperty::StyleNo, styleNo);
    return format;
}

QTextBlockFormat paraStyleFormat(const TRVStyle &styles, int paraNo)
{
    const TParaInfo &para = styles.paraStyle(paraNo);
    QTextBlockFormat format;
    switch (para.Alignment) {
    case TRVAlignment::rvaLeft: format.setAlignment(Qt::AlignLeft); break;
    case TRVAlignment::rvaRight: format.setAlignment(Qt::AlignRight); break;
    case TRVAlignment::rvaCenter: format.setAlignment(Qt::AlignHCenter); break;
    case TRVAlignment::rvaJustify: format.setAlignment(Qt::AlignJustify); break;
    }
    format.setLeftMargin(para.LeftIndent);
    format.setRightMargin(para.RightIndent);
    format.setTextIndent(para.FirstIndent);
    format.setTopMargin(para.SpaceBefore);
    format.setBottomMargin(para.SpaceAfter);
    format.setNonBreakableLines(para.Options & RVParaOptions::rvpaoNoWrap);
    // Percent spacing of 150 becomes a 150% proportional height. A value of 100, or one of 0 or
    // less, keeps the default. Space-between spacing becomes the distance added between lines.
    if (para.LineSpacingType == TRVLineSpacingType::rvlsPercent && para.LineSpacing != 100 && para.LineSpacing > 0)
        format.setLineHeight(para.LineSpacing, QTextBlockFormat::ProportionalHeight);
    else if (para.LineSpacingType == TRVLineSpacingType::rvlsSpaceBetween && para.LineSpacing > 0)
        format.setLineHeight(para.LineSpacing, QTextBlockFormat::LineDistanceHeight);
    if (const QColor back = toQColor(para.Background.Color); back.isValid())
        format.setBackground(back);
    // Any other bidi mode leaves the direction unset, so it follows the text.
    if (para.BiDiMode == TRVBiDiMode::rvbdRightToLeft)
        format.setLayoutDirection(Qt::RightToLeft);
    else if (para.BiDiMode == TRVBiDiMode::rvbdLeftToRight)
        format.setLayoutDirection(Qt::LeftToRight);
    format.setProperty(RVTextProperty::ParaNo, paraNo);
    return format;
}

QImage rvPictureImage(const RVItem &item)
{
    // Decodes the whole stored picture with no budget or scaling, and falls back to the
    // placeholder for an unknown class or failed decoding.
    QImage image;
    if (const std::optional<PictureCoding> coding = pictureCodingOf(item.className))
        image = tryDecodePicture(item.body, *coding);
    return image.isNull() ? placeholderImage() : image;
}

bool pictureTakesOwnLine(const RVItem &item)
{
    if (item.kind != RVItemKind::Picture)
        return false;
    // A positive stored width decides on its own. Otherwise the width read from the picture bytes
    // decides. Non-pictures, and classes with no known coding, never take a line.
    const qint64 width = item.property("width", 0);
    if (width > 0)
        return width >= OwnLinePictureWidth;
    const std::optional<PictureCoding> coding = pictureCodingOf(item.className);
    return coding && StoredPictureSize(item.body, *coding).width() >= OwnLinePictureWidth;
}

namespace {

// Before a picture that takes a line of its own and follows something on its line: a line break
// that is only shown, so the picture starts a line (Qt would otherwise lay the line before it out
// as tall as the picture).
void breakBeforeOwnLinePicture(QTextCursor &cursor, const RVItem &item, const TRVStyle &styles)
{
    // The break is inserted only when something shown stands before the cursor on its line. A
    // picture at a line start gets none.
    if (!pictureTakesOwnLine(item) || !followsOnLine(cursor))
        return;
    QTextCharFormat format = textStyleFormat(styles, 0);
    format.setProperty(RVTextProperty::LayoutBreak, true);
    cursor.insertText(QString(kLineBreak), format);
}

} // namespace

void setLargestPictureSide(QTextDocument &document, int pixels)
{
    // A negative value is stored as 0. A value of 0 keeps pictures as stored bytes decoded on
    // screen, and a positive value decodes them for print at most this size.
    document.setProperty(kLargestPictureSideProperty, qMax(pixels, 0));
}

int largestPictureSide(const QTextDocument &document)
{
    // A document that never had the property answers 0, which means screen mode.
    return document.property(kLargestPictureSideProperty).toInt();
}

QImage boundedPicture(const QImage &image, int pixels)
{
    // An image of 4000 by 2000 with pixels 1000 becomes 1000 by 500. Images already within bounds,
    // and any pixels value of 0 or less, are returned unchanged.
    if (pixels <= 0 || (image.width() <= pixels && image.height() <= pixels))
        return image;
    return image.scaled(QSize(pixels, pixels), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

RVObjectHandler &registerRVObjectHandler(QTextDocument &document, const TRVStyle &styles)
{
    // One handler per document: an existing direct child is reused, with its styles updated. A new
    // handler is a child of the document, so the document owns it.
    if (auto *existing = document.findChild<RVObjectHandler *>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setStyles(styles);
        return *existing;
    }
    auto *handler = new RVObjectHandler(styles, &document);
    document.documentLayout()->registerHandler(RVItemObjectType, handler);
    return *handler;
}

void insertRVItemAsShown(QTextCursor &cursor, const RVItem &item, const TRVStyle &styles)
{
    // One edit block makes the shown-only break and the item a single undo step.
    cursor.beginEditBlock();
    breakBeforeOwnLinePicture(cursor, item, styles);
    insertRVItem(cursor, item, styles);
    cursor.endEditBlock();
}

void insertRVItem(QTextCursor &cursor, const RVItem &item, const TRVStyle &styles)
{
    if (item.kind == RVItemKind::Text) {
        cursor.insertText(item.text, itemTextFormat(item, styles));
        return;
    }
    if (item.kind != RVItemKind::Picture) {
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), objectFormat(item, styles));
        return;
    }
    // A printed document decodes as it goes, into scaled copies within its own budget.
    if (largestPictureSide(*cursor.document()) == 0) {
        insertStoredPicture(cursor, item, styles);
        return;
    }
    QSize decodedSize;
    const QImage image = printedPicture(item, largestPictureSide(*cursor.document()), decodedSize);
    const QString name = newPictureName();
    // The resource is added before the character that names it, so the layout finds it.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    // Style 0 gives the character font metrics. ImageObject makes Qt paint the named resource, and
    // the stored item lets addFragment write the picture back unchanged.
    format.merge(textStyleFormat(styles, 0));
    format.setObjectType(QTextFormat::ImageObject);
    format.setName(name);
    const QSizeF shown = pictureLayoutSize(item, decodedSize);
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    format.setProperty(RVTextProperty::Item, QVariant::fromValue(item));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

namespace {

// Inserts items at a cursor one at a time, as insertRVDocument inserts a document's, so that
// the items of a text read for an editor are never all held. The checkpoints before an item go
// in after its paragraph has begun.
class ItemInserter
{
public:
    // The handler is registered before any object goes in. The edit block opened here stays open
    // until finish, which must be called once all items are added.
    ItemInserter(QTextCursor &cursor, const TRVStyle &styles, std::function<void()> betweenParagraphs = {})
        : m_cursor(cursor), m_styles(styles), m_betweenParagraphs(std::move(betweenParagraphs))
    {
        registerRVObjectHandler(*cursor.document(), styles);
        m_cursor.beginEditBlock();
    }
    ItemInserter(const ItemInserter &) = delete;
    ItemInserter &operator=(const ItemInserter &) = delete;

    void add(const RVItem &item)
    {
        // Checkpoints wait until the next real item has started its paragraph, so one at a
        // paragraph start lands inside the new block and not at the end of the previous one.
        if (item.kind == RVItemKind::Checkpoint) {
            m_checkpoints.append(item);
            return;
        }
        if (item.startsParagraph())
            beginParagraph(item);
        // A first item that continues a paragraph creates no block and goes into the cursor's
        // current block.
        m_isFirst = false;
        insertCheckpoints();
        // A stored line break already starts a new line, so only an item without one may need the
        // shown-only break before an own-line picture.
        if (item.options & RVItemOption::LineBreakBefore) {
            const QTextCharFormat format = item.kind == RVItemKind::Text ? itemTextFormat(item, m_styles)
                                                                          : textStyleFormat(m_styles, 0);
            m_cursor.insertText(QString(kLineBreak), format);
        } else {
            breakBeforeOwnLinePicture(m_cursor, item, m_styles);
        }
        if (item.kind == RVItemKind::Text)
            m_cursor.setCharFormat(itemTextFormat(item, m_styles));
        insertRVItem(m_cursor, item, m_styles);
    }

    void finish()
    {
        // Puts in checkpoints that come after the last real item, then closes the edit block
        // opened in the constructor.
        insertCheckpoints();
        m_cursor.endEditBlock();
    }

private:
    void beginParagraph(const RVItem &item)
    {
        // The callback runs only between paragraphs, never before the first. It runs with the edit
        // block closed, so the paragraphs inserted so far are committed before it runs.
        if (!m_isFirst && m_betweenParagraphs) {
            m_cursor.endEditBlock();
            m_betweenParagraphs();
            m_cursor.beginEditBlock();
        }
        const QTextBlockFormat blockFormat = itemBlockFormat(item, m_styles);
        const QTextCharFormat emptyFormat = item.kind == RVItemKind::Text ? itemTextFormat(item, m_styles)
                                                                           : textStyleFormat(m_styles, 0);
        // A length of 1 means the block holds only its separator. The first paragraph reuses that
        // empty block, so no empty paragraph is left before the inserted text.
        if (m_isFirst && m_cursor.block().length() == 1) {
            m_cursor.setBlockFormat(blockFormat);
            m_cursor.setBlockCharFormat(emptyFormat);
        } else {
            m_cursor.insertBlock(blockFormat, emptyFormat);
        }
    }

    void insertCheckpoints()
    {
        for (const RVItem &checkpoint : std::as_const(m_checkpoints))
            insertRVItem(m_cursor, checkpoint, m_styles);
        m_checkpoints.clear();
    }

    QTextCursor &m_cursor;
    const TRVStyle &m_styles;
    const std::function<void()> m_betweenParagraphs;
    bool m_isFirst = true;
    QList<RVItem> m_checkpoints;
};

} // namespace

void insertRVDocument(QTextCursor &cursor, const RVDocument &document, const TRVStyle &styles)
{
    insertRVDocument(cursor, document, styles, {});
}

void insertRVDocument(QTextCursor &cursor, const RVDocument &document, const TRVStyle &styles,
                      const std::function<void()> &betweenParagraphs)
{
    ItemInserter inserter(cursor, styles, betweenParagraphs);
    for (const RVItem &item : document.items)
        inserter.add(item);
    inserter.finish();
}

namespace {

// Removes everything before position (see dropDocumentStart); afresh, the document is cleared
// and the rest put back, so that it lets go of the formats only the removed text used.
void dropStart(QTextDocument &document, int position, bool afresh)
{
    // Acts only when position is the start of a block other than the first. Any other position
    // leaves the document unchanged.
    const QTextBlock kept = document.findBlock(position);
    if (!kept.isValid() || kept.position() != position || position == 0)
        return;
    auto *handler = document.findChild<RVObjectHandler *>(QString(), Qt::FindDirectChildrenOnly);
    QHash<std::pair<int, int>, int> numbers;
    // Takes the list numbers that stand before the kept block now, so that its markers keep their
    // numbers once the text before them is gone.
    if (handler)
        numbers = handler->numbersBefore(document, kept.blockNumber());
    const QTextBlockFormat blockFormat = kept.blockFormat();
    const QTextCharFormat blockCharFormat = kept.charFormat();

    QTextCursor cursor(&document);
    QStringList pictures;
    if (afresh) {
        QTextCursor rest(&document);
        rest.setPosition(position);
        rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        const QTextDocumentFragment text = rest.selection();
        struct Resource
        {
            int type;
            QUrl name;
            QVariant value;
        };
        std::vector<Resource> resources;
        // clear() also drops the resources, so those of pictures in the kept text are saved here
        // and added back before the text returns. pictures stays empty on this path.
        for (const QString &name : pictureNamesIn(document, position, document.characterCount())) {
            for (const int type : {int(QTextDocument::ImageResource), RVPictureResource}) {
                QVariant value = document.resource(type, QUrl(name));
                if (!value.isNull())
                    resources.push_back({type, QUrl(name), std::move(value)});
            }
        }
        // The root frame format and default font survive the clear. Other document settings are
        // not saved here.
        const QTextFrameFormat rootFormat = document.rootFrame()->frameFormat();
        const QFont font = document.defaultFont();
        document.clear();
        document.setDefaultFont(font);
        document.rootFrame()->setFrameFormat(rootFormat);
        for (const Resource &resource : resources)
            document.addResource(resource.type, resource.name, resource.value);
        cursor.beginEditBlock();
        cursor.insertFragment(text);
        cursor.movePosition(QTextCursor::Start);
    } else {
        // Names are gathered before removal, because the fragments are gone afterwards.
        pictures = pictureNamesIn(document, 0, position);
        cursor.beginEditBlock();
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // The first block keeps its own formats where the removed block's were.
    cursor.setBlockFormat(blockFormat);
    cursor.setBlockCharFormat(blockCharFormat);
    // Numbered before the change reaches the layout, which may lay the rest out at once.
    if (handler)
        handler->continueNumbers(document, numbers);
    cursor.endEditBlock();
    // Runs after the edit block has closed, so only pictures no longer in the text lose their
    // data.
    dropPictureResources(document, pictures);
}

} // namespace

void dropDocumentStart(QTextDocument &document, int position)
{
    dropStart(document, position, false);
}

void restartDocumentAt(QTextDocument &document, int position)
{
    dropStart(document, position, true);
}

void carryListCounts(QTextBlockFormat &format, const ListCounts &counts)
{
    // Removes the property entirely, so a block with no counts compares equal to one that never
    // had any.
    if (counts.isEmpty()) {
        format.clearProperty(RVTextProperty::ListCounts);
        return;
    }
    // Plain integers, four a list and level, so the format compares and hashes as any other.
    QVariantList values;
    values.reserve(counts.size() * 4);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        values << it.key().first << it.key().second << it.value().number << int(it.value().isRestarted);
    format.setProperty(RVTextProperty::ListCounts, values);
}

ListCounts carriedListCounts(const QTextBlockFormat &format)
{
    ListCounts counts;
    const QVariantList values = format.property(RVTextProperty::ListCounts).toList();
    // Reads whole groups of four. A trailing group with fewer than four values is ignored.
    for (qsizetype at = 0; at + 3 < values.size(); at += 4)
        counts.insert({values[at].toInt(), values[at + 1].toInt()}, {values[at + 2].toInt(), values[at + 3].toInt() != 0});
    return counts;
}

void continueListCounts(QTextDocument &document, const ListCounts &counts)
{
    // A document without a handler has no numbering to continue, so nothing happens.
    auto *handler = document.findChild<RVObjectHandler *>(QString(), Qt::FindDirectChildrenOnly);
    if (!handler)
        return;
    // Before the text, every list stands at nothing: its count is its number.
    QHash<std::pair<int, int>, int> numbers;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        numbers.insert(it.key(), it->number);
    handler->continueNumbers(document, numbers);
}

void removeRVRange(QTextCursor &range)
{
    QTextDocument &document = *range.document();
    // Names are collected before the removal, while their fragments still exist.
    const QStringList pictures = pictureNamesIn(document, range.selectionStart(), range.selectionEnd());
    range.removeSelectedText();
    dropPictureResources(document, pictures);
}

namespace {

// Empties the document for a load and answers a cursor at its start in the default styles.
QTextCursor clearForLoad(QTextDocument &target, const TRVStyle &styles)
{
    target.clear();
    QTextCursor cursor(&target);
    // The empty first block takes paragraph style 0 and text style 0, so that ItemInserter's first
    // paragraph can reuse it.
    cursor.setBlockFormat(paraStyleFormat(styles, 0));
    cursor.setBlockCharFormat(textStyleFormat(styles, 0));
    return cursor;
}

// Puts the items of a stored document in at cursor as they are read.
RVReadResult insertRVFBytes(QTextCursor cursor, const QByteArray &bytes, const TRVStyle &styles)
{
    // Items go into the cursor as the reader produces them, so the whole document is never held.
    // finish runs whatever the result, which closes the edit block and puts in trailing
    // checkpoints.
    ItemInserter inserter(cursor, styles);
    const RVReadResult result = readRVFItems(bytes, styleCountsOf(styles), RVReadOptions{true},
                                             [&inserter](RVItem &item) { inserter.add(item); });
    inserter.finish();
    return result;
}

} // namespace

void loadRVDocument(QTextDocument &target, const RVDocument &document, const TRVStyle &styles)
{
    QTextCursor cursor = clearForLoad(target, styles);
    insertRVDocument(cursor, document, styles);
}

RVReadResult loadRVFBytes(QTextDocument &target, const QByteArray &bytes, const TRVStyle &styles)
{
    return insertRVFBytes(clearForLoad(target, styles), bytes, styles);
}

RVDocument saveRVDocument(const QTextCursor &range, TRVStyle &styles)
{
    const QTextDocument *document = range.document();
    // characterCount includes the final paragraph separator, so subtracting 1 keeps it out of the
    // saved range.
    if (!range.hasSelection())
        return saveRVRange(*document, 0, document->characterCount() - 1, styles);
    return saveRVRange(*document, range.selectionStart(), range.selectionEnd(), styles);
}

namespace {

void collectRange(const QTextDocument &document, int start, int end, ItemCollector &collector)
{
    // Visits the blocks from the one holding start through every block beginning at or before end.
    // A block that starts exactly at end gets no fragments, so endBlock writes it as one empty
    // paragraph.
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        collector.beginBlock(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            // Clips each fragment to [start, end). Text of a fragment that the range only partly
            // covers is cut with mid.
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to)
                collector.addFragment(fragment.text().mid(from - fragment.position(), to - from),
                                      fragment.charFormat());
        }
        collector.endBlock();
    }
}

} // namespace

RVDocument saveRVRange(const QTextDocument &source, int start, int end, TRVStyle &styles)
{
    ItemCollector collector(styles);
    collectRange(source, start, end, collector);
    return collector.take();
}

QByteArray saveRVFBytes(const QTextDocument &source, TRVStyle &styles)
{
    RVFWriter writer;
    // Items stream into the writer as the collector releases them. The collector's own document
    // stays empty.
    const RVItemSink sink = [&writer](RVItem &item) { writer.append(item); };
    ItemCollector collector(styles, &sink);
    collectRange(source, 0, source.characterCount() - 1, collector);
    // Needed to flush the last held item into the writer. The empty document it returns is
    // discarded.
    collector.take();
    return writer.take();
}

RVDocument saveRVDocument(const QTextDocument &source, TRVStyle &styles)
{
    // A cursor with no selection saves the whole document.
    return saveRVDocument(QTextCursor(source.firstBlock()), styles);
}

bool applyTextStyleConversion(QTextCursor &cursor, TRVStyle &styles, const std::function<void(TFontInfo &)> &Change)
{
    // Without a selection nothing changes and false is returned. The styles are not touched
    // either.
    if (!cursor.hasSelection())
        return false;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    struct Span
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    // Spans are gathered first and changed afterwards, because setting a format splits and joins
    // the fragments being walked. Fragments holding a stored item (objects and printed pictures)
    // keep their format.
    QList<Span> spans;
    for (QTextBlock block = cursor.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to && !fragment.charFormat().hasProperty(RVTextProperty::Item))
                spans.append({from, to, fragment.charFormat()});
        }
    }
    bool changed = false;
    cursor.beginEditBlock();
    for (const Span &span : std::as_const(spans)) {
        const int styleNo = validIndex(span.format.property(RVTextProperty::StyleNo), styles.TextStyles().size());
        TFontInfo copy = styles.TextStyles()[std::size_t(styleNo)];
        Change(copy);
        // An edit that leaves the style equal to itself finds the same index, and the span is
        // skipped. For example, making already bold text bold changes nothing.
        const int target = findOrAppendTextStyle(styles, copy);
        if (target == styleNo)
            continue;
        // setCharFormat replaces the whole format, so of the old properties only the tag is
        // carried over to the new style format.
        QTextCharFormat format = textStyleFormat(styles, target);
        if (span.format.hasProperty(RVTextProperty::Tag))
            format.setProperty(RVTextProperty::Tag, span.format.property(RVTextProperty::Tag));
        QTextCursor part(cursor.document());
        part.setPosition(span.from);
        part.setPosition(span.to, QTextCursor::KeepAnchor);
        part.setCharFormat(format);
        changed = true;
    }
    cursor.endEditBlock();
    return changed;
}

bool applyParaStyleConversion(QTextCursor &cursor, TRVStyle &styles, const std::function<void(TParaInfo &)> &Change)
{
    bool changed = false;
    cursor.beginEditBlock();
    // Covers every block from the one holding the selection start through the one holding its end.
    // Without a selection that is just the cursor's block.
    const QTextBlock last = cursor.document()->findBlock(cursor.selectionEnd());
    for (QTextBlock block = cursor.document()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        const QTextBlockFormat current = block.blockFormat();
        const int paraNo = validIndex(current.property(RVTextProperty::ParaNo), styles.ParaStyles().size());
        TParaInfo copy = styles.ParaStyles()[std::size_t(paraNo)];
        Change(copy);
        const int target = findOrAppendParaStyle(styles, copy);
        if (target != paraNo) {
            QTextBlockFormat format = paraStyleFormat(styles, target);
            // Of the block's own properties only the page break is carried over. The rest come
            // from the new paragraph style.
            if (current.hasProperty(RVTextProperty::PageBreak))
                format.setProperty(RVTextProperty::PageBreak, true);
            QTextCursor(block).setBlockFormat(format);
            changed = true;
        }
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    return changed;
}

void applyDisplayColor(const QTextCursor &range, const QColor &color)
{
    QTextDocument *document = range.document();
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    QList<std::pair<int, int>> spans;
    // Only fragments without an object get the color. Pictures, checkpoints and other objects keep
    // their formats.
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to && fragment.charFormat().objectType() == QTextFormat::NoObject)
                spans.append({from, to});
        }
    }
    // Merging keeps each span's style properties and adds only the foreground color and the
    // DisplayColor marker. A cursor without a selection colors nothing.
    QTextCharFormat colored;
    colored.setForeground(color);
    colored.setProperty(RVTextProperty::DisplayColor, color);
    QTextCursor part(document);
    for (const auto &[from, to] : std::as_const(spans)) {
        part.setPosition(from);
        part.setPosition(to, QTextCursor::KeepAnchor);
        part.mergeCharFormat(colored);
    }
}

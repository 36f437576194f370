#pragma once

#include <Exceptions.h>
#include <PictureDecoder.h>

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>


// Reads Rich Text Format as word processors write it into plain paragraphs of formatted text
// and pictures, for importing and pasting. What the document shows as running text is kept:
// text runs with their weight, slant, underline, font pitch and size, colour and background,
// field results, whether a paragraph is a bullet or numbered list item (with the marker the
// writer rendered for it beside the text, not in it), and pictures that the exam file can hold
// (JPEG as stored, PNG turned into JPEG). The paragraphs of table cells, nested tables' too,
// are kept as paragraphs in the order of the cells, row by row. Everything else is left out:
// style sheets, headers and footers, footnotes, hidden destinations, field instructions, the
// layout of tables and metafile pictures, and hidden text (\v), pictures among it: a paragraph
// of hidden text alone is no paragraph, and one whose paragraph mark is hidden runs on into the
// next, as a word processor shows them with hidden text off.
//
// The bytes come from outside, so nothing in them is trusted: nesting is bounded, numbers are
// bounded, every length is checked against the bytes left, and a picture is decoded only within
// the picture limits, its size read before any pixel memory is taken.

// Bytes that are not readable RTF: no RTF header, groups nested too deeply, a number or word too
// long, binary data longer than what is left, or a file that ends inside a group.
// The message names the reason ("The RTF file cannot be read: groups are nested too deeply."); a
// caller that reads RTF from elsewhere than a file can tell the reason in its own words.
class RtfReadError : public EReadError
{
public:
    explicit RtfReadError(const QString &reason);

    // Why the bytes cannot be read, in lower case without a full stop.
    const QString &Reason() const { return m_reason; }

private:
    QString m_reason;
};

struct RtfCharFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool fixedPitch = false; // the font is a fixed-pitch (monospace) one
    QString fontName;
    int halfPoints = 24;     // font size in half points
    std::optional<QRgb> color;      // none: the automatic text colour
    std::optional<QRgb> background; // highlight or shading behind the text; none when not set

    bool operator==(const RtfCharFormat &) const = default;
};

struct RtfRun
{
    enum class Kind { Text, Picture };

    Kind kind = Kind::Text;
    QString text;          // text runs
    RtfCharFormat format;
    QByteArray jpeg;       // pictures: a JPEG file
    QSize displaySize;     // pictures: the size the document shows, pixels at 96 per inch; empty when not given

    bool operator==(const RtfRun &) const = default;
};

// How a paragraph stands in a list: from the list tables (\ls, \ilvl) or the older paragraph
// numbering (\pn).
struct RtfListFormat
{
    enum class Kind { None, Bullet, Numbered };

    Kind kind = Kind::None;
    int startAt = 1;         // the number of the list's first item
    bool startsList = false; // a numbered list's first item in the document: numbering starts at startAt

    bool operator==(const RtfListFormat &) const = default;
};

// One paragraph; \par, \line, \page, \sect and the end of a table cell all end one. A
// paragraph that a \line began continues the list item before it and has no list format of its
// own.
struct RtfParagraph
{
    QList<RtfRun> runs;
    RtfListFormat list;
    QString listText; // the marker as the writer rendered it ("1.\t", "\u2022\t"); not in runs

    // The text runs joined; pictures add nothing.
    QString plainText() const;
    bool operator==(const RtfParagraph &) const = default;
};

struct RtfDocument
{
    QList<RtfParagraph> paragraphs;

    bool operator==(const RtfDocument &) const = default;
};

struct RtfReadLimits
{
    int maxNesting = 256;
    PictureLimits pictures;
};

// Whether a face is one that word processors offer as a typewriter font; a font table does not
// always say that a face is fixed pitch.
bool IsMonospaceFace(const QString &name);

// throws RtfReadError
[[nodiscard]] RtfDocument ReadRtf(const QByteArray &bytes, const RtfReadLimits &limits = {});

// Takes each paragraph as soon as it ends, so that a reader of a long document need not keep
// them all.
using RtfParagraphSink = std::function<void(RtfParagraph &&)>;

// The same, handing the paragraphs to sink in order. throws RtfReadError and what sink throws
void ReadRtf(const QByteArray &bytes, const RtfParagraphSink &sink, const RtfReadLimits &limits = {});

#pragma once

#include "RVDocument.h"
#include "RVStyle.h"

#include <QString>

#include <optional>

class QMimeData;
class QTextCursor;

// Rich text on the clipboard, as the editors copy and paste it: in the native format (the
// document with the styles it uses, so that it keeps its look in any style table, also that of
// another file or program), as Rich Text Format for other programs, and as plain text.

// The MIME type of the native format.
inline constexpr char16_t RichTextMimeType[] = u"application/x-orvanta-richtext";

// The selection of range (the whole document when it has none) as the native format, RTF and
// text. Text that its style's line mode cannot hold moves to a Unicode copy of the style.
void putRichText(QMimeData &data, const QTextCursor &range, TRVStyle &styles);
// The same for a document whose plain text (as a QTextCursor selects it) is given.
void putRichText(QMimeData &data, RVDocument document, QString text, TRVStyle &styles);

// Whether the data holds rich text (the native format or RTF).
bool hasRichText(const QMimeData &data);

// The rich text the data holds, in the native format if it has a readable one, else as RTF;
// nothing when it has neither (the caller takes its text). The document refers to styles of
// styles, found or appended as needed. Paragraphs from RTF take paraNo; paragraphs of the native
// format keep their own style unless it is read-only, when they take paraNo too.
// throws RtfReadError (the data's RTF cannot be read)
std::optional<RVDocument> takeRichText(const QMimeData &data, TRVStyle &styles, int paraNo);

// The paragraphs of a document made one: its text items in order, each one that began a
// paragraph or line preceded by a single space; pictures, markers and tables left out.
RVDocument joinParagraphs(const RVDocument &document);

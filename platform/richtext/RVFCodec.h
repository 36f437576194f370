#pragma once

#include "RVDocument.h"

#include <Exceptions.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Reader and writer of the native rich-text format. A document refers to the styles of the
// table that shows it by index, so the reader is told how many styles there are.

// Bytes that are not a document of the format, or refer to a style the table does not have.
class RichTextLoadError : public EReadError
{
public:
    using EReadError::EReadError;
};

// Numbers of styles of the table a document is read against; a negative count is not checked.
struct RVStyleCounts
{
    int textStyles = -1;
    int paraStyles = -1;
    int listStyles = -1;
};

struct RVReadOptions
{
    // Keep pictures of a class other than GIF and JPEG (shown as a placeholder) instead of
    // refusing the document.
    bool keepUnknownPictures = false;
    // Stop after this many items, leaving the rest unread (negative: read them all); for views
    // that show only the start of a long document.
    qsizetype maxItems = -1;
};

// What could be read of a document: every item up to the first fault, and the fault.
struct RVReadResult
{
    RVDocument document;
    bool isComplete = true;
    QString error;
};

// The whole document; throws RichTextLoadError on any fault.
RVDocument readRVFDocument(const QByteArray &bytes, const RVStyleCounts &counts,
                           const RVReadOptions &options = {});
// The items before the first fault, never throws.
RVReadResult readRVFDocumentPartially(const QByteArray &bytes, const RVStyleCounts &counts,
                                      const RVReadOptions &options = {});

// Reads the items one at a time and hands each to the sink instead of holding them, for views
// of documents too long to hold as items. The sink may take the item's texts and bytes. The
// result has the version and what went wrong, but no items; never throws.
using RVItemSink = std::function<void(RVItem &item)>;
RVReadResult readRVFItems(const QByteArray &bytes, const RVStyleCounts &counts, const RVReadOptions &options,
                          const RVItemSink &sink);

// The document in the native format; an empty document is zero bytes. Consecutive text items
// with the same style, paragraph, options and tag share one record.
// throws EWriteError for a text item whose text its line mode cannot hold.
QByteArray writeRVFDocument(const RVDocument &document);

// Writes a document item by item, for documents made while their source is read: the bytes are
// those writeRVFDocument gives for the same items in a document of the given version (1.2 unless
// told), without the items being held.
class RVFWriter
{
public:
    RVFWriter();
    RVFWriter(qint32 version, qint32 subVersion);
    ~RVFWriter();
    RVFWriter(const RVFWriter &) = delete;
    RVFWriter &operator=(const RVFWriter &) = delete;

    // throws EWriteError as writeRVFDocument does
    void append(const RVItem &item);
    bool isEmpty() const;
    // The document written so far; the writer starts an empty one.
    QByteArray take();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

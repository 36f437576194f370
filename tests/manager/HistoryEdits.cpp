/*
 * Builds the byte damages that the sweeps apply to a written history and judges the records a
 * reader takes from the damaged bytes. historyEditsAt lists the edits at one offset, editedBytes
 * applies one, and firstTouchedRecord and untouchedRecordCount place an edit against the written
 * record spans. takesOnlyWrittenRecords joins these: records before the damage must be taken where
 * they were written, and any record behind it only at a written start shifted by the edit.
 */
#include "HistoryEdits.h"

QByteArray editedBytes(const QByteArray &bytes, const HistoryEdit &edit)
{
    // The caller's bytes stay as written; replace with a count of 0 inserts, and with empty bytes
    // it cuts.
    QByteArray result = bytes;
    result.replace(edit.at, edit.count, edit.bytes);
    return result;
}

std::vector<HistoryEdit> historyEditsAt(const QByteArray &bytes, qint64 at)
{
    std::vector<HistoryEdit> edits;
    // At the end of the file only insertions apply, because a change, a cut or a tear needs a byte
    // at `at`.
    if (at < bytes.size()) {
        // 0xFF flips every bit of the byte and 0x01 only its lowest.
        for (const int bits : {0xFF, 0x01})
            edits.push_back({at, 1, QByteArray(1, char(bytes[at] ^ bits))});
        edits.push_back({at, 1, {}});
        // The tear cuts everything from `at` to the end.
        edits.push_back({at, bytes.size() - at, {}});
    }
    for (const char value : {'\x00', '\x01', '\x7F', '\xBE', '\xFF'})
        edits.push_back({at, 0, QByteArray(1, value)});
    return edits;
}

int firstTouchedRecord(const WrittenRecords &written, const HistoryEdit &edit)
{
    for (int j = 0; j < written.count(); ++j) {
        const HistoryRecordSpan span = written.span(j);
        // An insertion touches the record whose span holds `at`, so inserting at a record's first
        // byte counts against that record; a change or cut touches any span it overlaps. With
        // spans [3,50) and [50,90), an insertion at 50 touches record 1, and a cut of 2 bytes at
        // 49 touches record 0.
        const bool touches = edit.count == 0 ? edit.at >= span.start && edit.at < span.end
                                             : edit.at < span.end && edit.at + edit.count > span.start;
        if (touches)
            return j;
    }
    return written.count();
}

// A record counts as whole only if it lies entirely before or behind the edited range; for an
// insertion that range is empty, so only a record that holds `at` strictly inside it is not whole.
int untouchedRecordCount(const WrittenRecords &written, const HistoryEdit &edit)
{
    int untouched = 0;
    for (int j = 0; j < written.count(); ++j) {
        const HistoryRecordSpan span = written.span(j);
        untouched += span.end <= edit.at || span.start >= edit.at + edit.count;
    }
    return untouched;
}

testing::AssertionResult takesOnlyWrittenRecords(const WrittenRecords &written, const HistoryEdit &edit,
                                                 const std::vector<HistoryRecordSpan> &taken, bool withoutAnIndex)
{
    const QByteArray edited = editedBytes(written.bytes, edit);
    // How far every byte behind the edit moved: +1 for one inserted byte, -1 for one cut byte.
    const qint64 shift = edit.bytes.size() - edit.count;
    const int touched = firstTouchedRecord(written, edit);
    if (taken.size() < std::size_t(touched))
        return testing::AssertionFailure() << taken.size() << " records taken, " << touched << " before the damage";
    for (int j = 0; j < touched; ++j) {
        if (taken[std::size_t(j)] != written.span(j))
            return testing::AssertionFailure() << "record " << j << " not taken where it was written";
    }
    for (std::size_t i = std::size_t(touched); i < taken.size(); ++i) {
        const HistoryRecordSpan span = taken[i];
        // The touched record may still read at its own start, since its damage need not break it.
        if (i == std::size_t(touched) && span.start == written.starts[std::size_t(touched)]) {
            // Without an index, a touched record that ends elsewhere than its written end shifted
            // makes everything read after it uncheckable, so the check stops and accepts the rest.
            if (withoutAnIndex && span.end != written.starts[std::size_t(touched) + 1] + shift)
                break;
            continue;
        }
        bool isWrittenRecord = false;
        for (int j = touched + 1; j < written.count() && !isWrittenRecord; ++j) {
            const HistoryRecordSpan place = written.span(j);
            // A later record counts only at its written place moved by the shift, and only with
            // its bytes unchanged.
            isWrittenRecord = span == HistoryRecordSpan{place.start + shift, place.end + shift}
                              && edited.mid(span.start, span.end - span.start)
                                     == written.bytes.mid(place.start, place.end - place.start);
        }
        if (!isWrittenRecord)
            return testing::AssertionFailure() << "a record taken at " << span.start << " (to " << span.end
                                               << ") where none was written; the damage touches record " << touched;
    }
    return testing::AssertionSuccess();
}

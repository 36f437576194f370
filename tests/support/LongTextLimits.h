#pragma once

#include <LongTextEdit.h>
#include <RVPagedDocument.h>

// While it lives, a rich text of more than PagedItems items (or a hundred times as many
// characters) is shown a part at a time and one of more than SlowEditItems items (or a hundred
// times as many characters) is asked about before it goes whole into an editor, so that a test
// shows both on a text of a few thousand paragraphs instead of a hundred thousand.
struct SmallLongTextLimits
{
    static constexpr qsizetype PagedItems = 1000;
    static constexpr qsizetype SlowEditItems = 2000;

    RVPagedDocument::ScopedLimitsForTesting paged{PagedItems, 100 * PagedItems};
    ScopedSlowEditLimitsForTesting slowEdit{SlowEditItems, 100 * SlowEditItems};
};

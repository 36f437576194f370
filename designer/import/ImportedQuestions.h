#pragma once

#include "ImportParser.h"

#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVStyle.h>

#include <memory>

class TMultipleChoiceQuestion;

// The multiple-choice question an imported item becomes: single select when fewer than two
// answer letters were found, multiple select otherwise; as many choices as parsed (four empty
// ones when none were); choice shuffling off; the question data holds the question text, one
// block per choice and the explanation, the answer data the letters as plain characters in
// ascending order.
// The caller owns the result and adds it where the import goes.
[[nodiscard]] std::unique_ptr<TMultipleChoiceQuestion> MakeImportedQuestion(const TRVFImportQuestion &item);

// A preview shows at most this many items and characters of text; a longer item is cut there
// and ends in a paragraph "…".
constexpr qsizetype ImportPreviewItemLimit = 2000;
constexpr qsizetype ImportPreviewCharacterLimit = 20000;

// What the wizard's preview shows for one item, against the parser's styles: the question
// text, an empty line, each choice in a paragraph beginning with its letter and ". " in bold,
// then (when found) an empty line and "Answer: " in bold with the letters joined by ", ", then
// (when any) an empty line and the explanation. Parts that cannot be read show nothing.
[[nodiscard]] RVDocument BuildImportPreview(const TRVFImportQuestion &item, const TRVStyle &styles);
// The description as the preview shows it.
[[nodiscard]] RVDocument BuildDescriptionPreview(const QByteArray &description, const TRVStyle &styles);

// Carries parts written against an import's style table over to a document's table: the
// added text styles are found there or appended to it, and the parts' text items renumbered.
class ImportStyleMap
{
public:
    ImportStyleMap(const TRVStyle &from, TRVStyle &into);

    // The part in the document's styles. throws RichTextLoadError, EWriteError
    [[nodiscard]] QByteArray map(const QByteArray &part) const;
    [[nodiscard]] TRVFImportQuestion map(const TRVFImportQuestion &item) const;

private:
    RVStyleCounts m_counts;
    std::vector<int> m_textStyles; // the document's index of each added style
    bool m_isIdentity = true;
};

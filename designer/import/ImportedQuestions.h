#pragma once

#include "ImportParser.h"

#include <RVDocument.h>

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

// What the wizard's preview shows for one item, against the built-in styles: the question
// text, an empty line, each choice in a paragraph beginning with its letter and ". " in bold,
// then (when found) an empty line and "Answer: " in bold with the letters joined by ", ", then
// (when any) an empty line and the explanation. Parts that cannot be read show nothing.
[[nodiscard]] RVDocument BuildImportPreview(const TRVFImportQuestion &item);
// The description as the preview shows it.
[[nodiscard]] RVDocument BuildDescriptionPreview(const QByteArray &description);

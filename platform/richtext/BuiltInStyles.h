#pragma once

#include "RVStyle.h"

// The built-in styles that both programs hold in the same order, so that the indexes stored
// in documents mean the same everywhere, and the operations that cut a table back to them or
// extend it.

constexpr int kBuiltInTextStyleCount = 17;
constexpr int kBuiltInParaStyleCount = 17;
constexpr int kBuiltInListStyleCount = 5;

// Built-in styles used by index.
namespace RVBuiltIn {
constexpr int MainText = 0;
constexpr int MainTextBold = 1;
constexpr int MonowidthFont = 2;
constexpr int MainTextHighlight = 3;
constexpr int MonowidthBold = 4;
constexpr int PrintTitle = 5;
constexpr int Underline = 6;

constexpr int NormalText = 0;
constexpr int ItemNumber = 1;
constexpr int NoBreak = 2;
constexpr int ProtectedData = 3;
constexpr int InteractiveButton = 8;
constexpr int NoReturn = 9;
constexpr int ExplanationPara = 10;

constexpr int Numbering = 0;
constexpr int Bullets = 1;
constexpr int CaseStudySubHeader = 2;
constexpr int Choices = 3;
constexpr int Instructions = 4;
} // namespace RVBuiltIn

// A table holding exactly the 17 text, 17 paragraph and 5 list styles, four spaces per tab.
TRVStyle makeBuiltInStyleTable();

// Deletes every text and paragraph style above index 16, last first; list styles stay.
void RestoreBuiltInStyles(TRVStyle &styles);

// The index of a text style equal to Font in every property, trying BaseStyleNo first and
// then every style in index order; when none matches, appends a copy marked Unicode and not
// standard and answers its index.
int FindOrAddTextStyle(TRVStyle &styles, int BaseStyleNo, const TFontInfo &Font);

// The formatting commands' search: an equal style (Standard left out), else a copy appended
// and marked not standard.
int findOrAppendTextStyle(TRVStyle &styles, const TFontInfo &font);
int findOrAppendParaStyle(TRVStyle &styles, const TParaInfo &para);

// Counts of a table for the document reader.
struct RVStyleCounts;
RVStyleCounts styleCountsOf(const TRVStyle &styles);

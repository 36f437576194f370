#pragma once

#include <QString>

class QTextStream;

// Render flags of "oxatool render" when none are given: every part.
constexpr int DefaultToolRenderFlags = 0x3FF;

// "oxatool render FILE OUT.pdf [--flags N]": the whole file rendered as the printed exam (title,
// file properties, description, sections, every exam with its questions, choices, correct
// answers and explanations, as the flags choose) and written as a PDF of A4 pages with 20 mm
// margins. Tree questions are drawn by a plain painter of the tool's own. Returns the exit
// code; a file that cannot be read gives the Designer's message on err, a rendering that
// fails gives its error's message. The PDF is written through a temporary file that replaces
// OUT only when every byte is on the disk; an OUT that is FILE itself is refused. Needs a
// QGuiApplication.
int RunRenderCommand(const QString &fileName, const QString &outName, int flags, QTextStream &err);

// The flags argument: decimal or 0x-prefixed hexadecimal, 0 .. 0xFFFF; -1 for anything else.
int ParseRenderFlags(const QString &text);

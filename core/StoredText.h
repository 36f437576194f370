#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// Text the exam file stores in the single-byte code page. Fields refuse other characters where
// they are typed; a save that still meets one names the field and the character instead of
// failing with a bare write error.

// The first character of text that the code page cannot hold (a surrogate pair counts as one
// character); empty when the code page holds all of it.
QString FirstUnstorableCharacter(const QString &text);

// "The Title holds the character "Ж" (U+0416), which cannot be stored in the file."
QString UnstorableCharacterMessage(const QString &field, const QString &character);

// Writes text as a scrambled string of the file. throws EWriteError, with the message above
// when the code page cannot hold the text
qint32 WriteScrambledField(const QString &field, const QString &text, QIODevice &stream);

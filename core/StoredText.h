#pragma once

#include <Exceptions.h>

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class QIODevice;

// Text the exam file stores in the single-byte code page. Fields refuse other characters where
// they are typed; a save that still meets one names the field, the item that holds it and the
// character instead of failing with a bare write error.

// The first character of text that the code page cannot hold (a surrogate pair counts as one
// character); empty when the code page holds all of it.
QString FirstUnstorableCharacter(const QString &text);

// A character as messages name it: "Ж" (U+0416).
QString CharacterWithCode(const QString &character);

// Whether a field holds one line (a title, a typed answer) or may hold line breaks (a node's text).
enum class FieldLines { One, Many };

// The one check of text entering a field the file stores in the single-byte code page, by any
// way: typed, composed by an input method or dead keys, pasted, dropped, replaced. The text is
// taken in its composed form first, so "e" followed by a combining acute accent is the "é" the
// code page holds. Answers the text the field takes (the composed text), or nothing when the
// code page cannot hold it or, for a one-line field, it holds a line break.
std::optional<QString> TextForSingleByteField(const QString &text, FieldLines lines);

// "The Title holds the character "Ж" (U+0416), which cannot be stored in the file."
QString UnstorableCharacterMessage(const QString &field, const QString &character);

// What a name from outside the file (a file's name that titles something) gives a field the file
// stores: the characters the code page cannot hold taken out, with the blanks that leaves doubled
// or at an end. "Жизнь Café" gives "Café".
QString StorablePart(const QString &text);

// A text the code page cannot hold, met as the file is written. It names where the text is, the
// field first ("answer 2"); the callers that know the item holding the field add it (In), so the
// author is told "The answer 2 of Question 3 of Exam A holds the character ...".
class EUnstorableText : public EWriteError
{
public:
    EUnstorableText(const QString &place, const QString &character);

    // The same error, the place said to be inside item.
    EUnstorableText In(const QString &item) const;
    const QString &Place() const { return m_place; }

private:
    QString m_place;
    QString m_character;
};

// Runs write, naming item as the holder of any text it meets that the code page cannot hold.
// throws what write throws
template<typename Write>
void WriteInItem(const QString &item, Write &&write)
{
    try {
        std::forward<Write>(write)();
    } catch (const EUnstorableText &error) {
        throw error.In(item);
    }
}

// Writes text as a scrambled string of the file. throws EUnstorableText naming field when the
// code page cannot hold the text, EWriteError
qint32 WriteScrambledField(const QString &field, const QString &text, QIODevice &stream);
// Writes text as a plain string of the file, as WriteString. throws EUnstorableText naming field,
// EWriteError
qint32 WriteStringField(const QString &field, const QString &text, QIODevice &stream);

#include "StoredText.h"

#include "OXAStream.h"

#include <CodePage.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The character of text at index: one code unit, or a surrogate pair.
QString characterAt(const QString &text, qsizetype index)
{
    return text.mid(index, text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1);
}

void checkStorable(const QString &field, const QString &text)
{
    const QString character = FirstUnstorableCharacter(text);
    if (!character.isEmpty())
        throw EUnstorableText(field, character);
}

} // namespace

QString FirstUnstorableCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const QString character = characterAt(text, i);
        if (!CodePage::canEncodeAnsi(character))
            return character;
        i += character.size();
    }
    return {};
}

std::optional<QString> TextForSingleByteField(const QString &text, FieldLines lines)
{
    // Text the code page holds is composed already (it has no combining marks), and stays as it
    // is to the byte.
    QString taken = CodePage::canEncodeAnsi(text) ? text : text.normalized(QString::NormalizationForm_C);
    if (!CodePage::canEncodeAnsi(taken))
        return std::nullopt;
    // The separators of Unicode's own the code page cannot hold: the check above refused them.
    if (lines == FieldLines::One && (taken.contains(u'\n') || taken.contains(u'\r')))
        return std::nullopt;
    return taken;
}

QString CharacterWithCode(const QString &character)
{
    const char32_t code = character.size() == 2 && character.at(0).isHighSurrogate()
                              ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                              : char32_t(character.at(0).unicode());
    return u"\"%1\" (U+%2)"_s.arg(character, QString::number(quint32(code), 16).toUpper().rightJustified(4, u'0'));
}

QString UnstorableCharacterMessage(const QString &field, const QString &character)
{
    return u"The %1 holds the character %2, which cannot be stored in the file."_s.arg(field,
                                                                                       CharacterWithCode(character));
}

QString StorablePart(const QString &text)
{
    QString kept;
    bool isAfterRemoval = false;
    for (qsizetype i = 0; i < text.size();) {
        const QString character = characterAt(text, i);
        i += character.size();
        if (!CodePage::canEncodeAnsi(character)) {
            isAfterRemoval = true;
            continue;
        }
        // The blanks after a removal are dropped where a blank (or the start) stands already.
        if (isAfterRemoval && character == u" "_s && (kept.isEmpty() || kept.endsWith(u' ')))
            continue;
        isAfterRemoval = false;
        kept += character;
    }
    if (isAfterRemoval) {
        while (kept.endsWith(u' '))
            kept.chop(1);
    }
    return kept;
}

EUnstorableText::EUnstorableText(const QString &place, const QString &character)
    : EWriteError(UnstorableCharacterMessage(place, character))
    , m_place(place)
    , m_character(character)
{
}

EUnstorableText EUnstorableText::In(const QString &item) const
{
    return EUnstorableText(m_place + u" of "_s + item, m_character);
}

qint32 WriteScrambledField(const QString &field, const QString &text, QIODevice &stream)
{
    checkStorable(field, text);
    return WriteScrambledString(text, stream);
}

qint32 WriteStringField(const QString &field, const QString &text, QIODevice &stream)
{
    checkStorable(field, text);
    return WriteString(text, stream);
}

#include "StoredText.h"

#include "OXAStream.h"

#include <CodePage.h>
#include <Exceptions.h>

using namespace Qt::Literals::StringLiterals;

QString FirstUnstorableCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!CodePage::canEncodeAnsi(character))
            return character;
        i += length - 1;
    }
    return {};
}

QString UnstorableCharacterMessage(const QString &field, const QString &character)
{
    const char32_t code = character.size() == 2 && character.at(0).isHighSurrogate()
                              ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                              : char32_t(character.at(0).unicode());
    return u"The %1 holds the character \"%2\" (U+%3), which cannot be stored in the file."_s.arg(
        field, character, QString::number(quint32(code), 16).toUpper().rightJustified(4, u'0'));
}

qint32 WriteScrambledField(const QString &field, const QString &text, QIODevice &stream)
{
    const QString character = FirstUnstorableCharacter(text);
    if (!character.isEmpty())
        throw EWriteError(UnstorableCharacterMessage(field, character));
    return WriteScrambledString(text, stream);
}

#include "LongTextEdit.h"

#include "OXAMessageDialog.h"
#include "WaitCursor.h"

#include <RVPagedDocument.h>

#include <QByteArray>

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// A stored text shorter than this cannot be long enough to be paged.
constexpr qsizetype kLongTextBytes = 16 * 1024;

// Past these the editor takes minutes and gigabytes to take a text in, so the author is asked
// first.
constexpr qsizetype kSlowEditItems = 100000;
constexpr qsizetype kSlowEditCharacters = 5000000;

} // namespace

bool mayBeLongText(const QByteArray &bytes)
{
    return bytes.size() > kLongTextBytes;
}

bool editLongText(QWidget *owner, const RVPagedDocument &document, const QString &what,
                  const std::function<void()> &load, const std::function<void()> &discard)
{
    if ((document.itemCount() > kSlowEditItems || document.plainText().size() > kSlowEditCharacters)
        && WarningYesNoBoxDefaultNo(owner, u"This %1 is very long. Changing it here may take minutes and much "
                                           "memory. Do you want to change it anyway?"_s.arg(what))
               != IDYES)
        return false;
    const WaitCursor wait;
    try {
        load();
    } catch (const std::bad_alloc &) {
        discard();
        ErrorBox(owner, u"There is not enough memory to edit this %1."_s.arg(what));
        return false;
    }
    return true;
}

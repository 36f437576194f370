#pragma once

#include <QString>

#include <functional>

class QByteArray;
class QWidget;
class RVPagedDocument;

// Taking a rich text that is shown a part at a time (an RVPagedDocument) whole into an editor,
// so that the author can change it. The description and the question texts, choices and
// explanations of the question frames go this one way.

// Whether stored bytes are many enough to hold a text too long for an editor: shorter ones
// go into the editor without being read twice.
bool mayBeLongText(const QByteArray &bytes);

// Takes a paged text whole into an editor through load, which may throw std::bad_alloc. A text
// so long that the editor takes minutes to take it in is asked about first ("This <what> is
// very long. ..."), the question's boxes owned by owner. When memory runs out, discard empties
// what load left and the author is told so. Answers whether the text is now in the editor:
// false when the author said no or memory ran out.
bool editLongText(QWidget *owner, const RVPagedDocument &document, const QString &what,
                  const std::function<void()> &load, const std::function<void()> &discard);

#include "EditRun.h"

#include <QTextDocument>

void EditRun::finish()
{
    close();
    m_isActive = false;
}

void EditRun::edit(QTextDocument &document)
{
    if (!m_isActive || holds(document))
        return;
    close();
    m_block = QTextCursor(&document);
    m_block.beginEditBlock();
    m_layout.emplace(document);
    m_layout->putOff();
}

void EditRun::close()
{
    // A cursor whose document is gone is null, and ends nothing.
    if (!m_block.isNull())
        m_block.endEditBlock();
    m_block = QTextCursor();
    // Laid out once, as far as it is shown, now that the edits are in.
    m_layout.reset();
}

#include "ScopedLayoutPutOff.h"

#include <QTextDocument>

ScopedLayoutPutOff::ScopedLayoutPutOff(QTextDocument &document)
    : m_document(&document)
    , m_pageSize(document.pageSize())
{
}

ScopedLayoutPutOff::~ScopedLayoutPutOff()
{
    if (m_isPutOff && m_document)
        m_document->setPageSize(m_pageSize);
}

void ScopedLayoutPutOff::putOff()
{
    // A document whose layout is put off already is left to the guard that put it off.
    if (m_isPutOff || !m_document || m_document->pageSize() == QSizeF(0, 0))
        return;
    m_isPutOff = true;
    // A null page size (not an invalid one) keeps the layout from laying out anything.
    m_document->setPageSize(QSizeF(0, 0));
}

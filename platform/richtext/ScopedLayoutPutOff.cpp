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
    if (m_isPutOff)
        return;
    m_isPutOff = true;
    // A null page size (not an invalid one) keeps the layout from laying out anything.
    m_document->setPageSize(QSizeF(0, 0));
}

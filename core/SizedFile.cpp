/*
 * Caches the file's size between queries and forgets it on each resize, close and write.
 */
#include "SizedFile.h"

SizedFile::SizedFile(const QString &name)
    : QFile(name)
{
}

qint64 SizedFile::size() const
{
    if (m_size < 0 && isOpen())
        m_size = QFile::size();
    // While the file is closed nothing is cached, so each query asks QFile.
    return m_size < 0 ? QFile::size() : m_size;
}

bool SizedFile::resize(qint64 newSize)
{
    m_size = -1;
    return QFile::resize(newSize);
}

void SizedFile::close()
{
    m_size = -1;
    QFile::close();
}

qint64 SizedFile::writeData(const char *data, qint64 count)
{
    m_size = -1;
    return QFile::writeData(data, count);
}

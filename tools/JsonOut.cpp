#include "JsonOut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

void JsonOut::key(const QString &name)
{
    separate();
    write(leaf(name));
    write(":");
    m_isKeyed = true;
}

void JsonOut::value(const QJsonValue &item)
{
    separate();
    write(leaf(item));
}

void JsonOut::member(const QString &name, const QJsonValue &item)
{
    key(name);
    value(item);
}

void JsonOut::open(char bracket)
{
    separate();
    write(QByteArray(1, bracket));
    m_isFirst.push_back(true);
}

void JsonOut::close(char bracket)
{
    m_isFirst.pop_back();
    write(QByteArray(1, bracket));
    if (m_isFirst.empty())
        flush();
}

void JsonOut::flush()
{
    if (m_out && !m_pending.isEmpty())
        *m_out << QString::fromUtf8(m_pending);
    m_pending.clear();
}

// A comma before every element but the first of its container; none after a key.
void JsonOut::separate()
{
    if (m_isKeyed) {
        m_isKeyed = false;
        return;
    }
    if (!m_isFirst.empty()) {
        if (!m_isFirst.back())
            write(",");
        m_isFirst.back() = false;
    }
}

QByteArray JsonOut::leaf(const QJsonValue &item) const
{
    if (!m_out)
        return {};
    const QByteArray wrapped = QJsonDocument(QJsonArray{item}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// The text goes to the stream in pieces of some kilobytes: one small write per value costs
// more than the value itself.
void JsonOut::write(const QByteArray &bytes)
{
    if (!m_out)
        return;
    m_pending += bytes;
    if (m_pending.size() >= 64 * 1024)
        flush();
}

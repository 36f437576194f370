#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <vector>

class QTextStream;

// Writes one JSON document as it goes, so that a file of millions of small records never
// holds its whole JSON tree in memory; without a stream it only walks the values (a dry run
// that finds the errors before anything is printed). Leaves are written through QJsonDocument,
// so strings are escaped as it escapes them. The whole document is on the stream once its
// outermost object or array is closed.
class JsonOut
{
public:
    explicit JsonOut(QTextStream *out) : m_out(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The key of the next member of the open object.
    void key(const QString &name);
    void value(const QJsonValue &item);
    void member(const QString &name, const QJsonValue &item);

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    QByteArray leaf(const QJsonValue &item) const;
    void write(const QByteArray &bytes);
    void flush();

    QTextStream *m_out;
    std::vector<bool> m_isFirst;
    bool m_isKeyed = false;
    QByteArray m_pending;
};

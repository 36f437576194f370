#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <vector>

class QTextStream;

// Writes one JSON document as it goes, so that a file of millions of small records never
// holds its whole JSON tree in memory; without a stream it only walks the values (a dry run
// that finds the errors before anything is printed). Texts, numbers and flags are written
// directly, in the compact form QJsonDocument gives them; the whole document is on the
// stream once its outermost object or array is closed.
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
    void value(const QString &text);
    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    void value(bool flag);
    template<typename Item>
    void member(const QString &name, const Item &item)
    {
        key(name);
        value(item);
    }

    // The text as a JSON string, quotes included, escaped as QJsonDocument escapes it.
    static void appendString(QByteArray &out, const QString &text);

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    void appendValue(QByteArray &out, const QJsonValue &item) const;
    void flushWhenFull();
    void flush();

    QTextStream *m_out;
    std::vector<bool> m_isFirst;
    bool m_isKeyed = false;
    QByteArray m_pending;
};

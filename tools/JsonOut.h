#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <vector>

#include <Exceptions.h>

class QTemporaryFile;
class QTextStream;

// The held text could not be kept or given back (its temporary file).
class HeldOutputError : public Exception
{
public:
    using Exception::Exception;
};

// Text that reaches its stream only once the whole of it is known, so that a failure half
// way leaves the stream untouched: kept in memory while small, in a temporary file beyond.
class HeldOutput
{
public:
    HeldOutput();
    ~HeldOutput();
    HeldOutput(const HeldOutput &) = delete;
    HeldOutput &operator=(const HeldOutput &) = delete;

    // throws HeldOutputError (the temporary file cannot be made or written)
    void append(const QByteArray &utf8);
    // throws HeldOutputError (the temporary file cannot be read back)
    void releaseTo(QTextStream &out);

private:
    QByteArray m_memory;
    std::unique_ptr<QTemporaryFile> m_file;
};

// Writes one JSON document as it goes, so that a file of millions of small records never
// holds its whole JSON tree in memory; without a stream or held output it only walks the
// values (a dry run that finds the errors before anything is printed). Texts, numbers and flags are written
// directly, in the compact form QJsonDocument gives them; the whole document is on the
// stream once its outermost object or array is closed.
class JsonOut
{
public:
    explicit JsonOut(QTextStream *out) : m_out(out) {}
    explicit JsonOut(HeldOutput *held) : m_held(held) {}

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
    bool writes() const { return m_out || m_held; }

    QTextStream *m_out = nullptr;
    HeldOutput *m_held = nullptr;
    std::vector<bool> m_isFirst;
    bool m_isKeyed = false;
    QByteArray m_pending;
};

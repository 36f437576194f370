#pragma once

#include <QFile>

// A file whose size is asked of the system once per open and once after each write, instead
// of on every query. The bounded readers compare every length with the bytes left, so a
// plain QFile would make a system call per block and string. A resize or a write forgets the
// size; the next query learns it again.
class SizedFile : public QFile
{
    Q_OBJECT

public:
    SizedFile() = default;
    explicit SizedFile(const QString &name);

    qint64 size() const override;
    bool resize(qint64 newSize) override;
    void close() override;

protected:
    qint64 writeData(const char *data, qint64 count) override;

private:
    mutable qint64 m_size = -1;   // -1: not known since the last open, resize or write
};

#pragma once

#include <QPointer>
#include <QSizeF>
#include <QTextDocument>

// Keeps Qt from laying out a document from putOff() on while it lives. Qt lays out a document
// changed piece by piece at every piece and a large change whole at once; one whose layout was put
// off it lays out afresh from its start when the guard goes, as far as it is shown, and the rest a
// step at a time while the program is idle. A document that is gone by then is left alone. In a
// document put off already a second guard does nothing: the first one lays it out.
class ScopedLayoutPutOff
{
public:
    explicit ScopedLayoutPutOff(QTextDocument &document);
    ~ScopedLayoutPutOff();
    ScopedLayoutPutOff(const ScopedLayoutPutOff &) = delete;
    ScopedLayoutPutOff &operator=(const ScopedLayoutPutOff &) = delete;

    void putOff();
    bool isPutOff() const { return m_isPutOff; }

private:
    QPointer<QTextDocument> m_document;
    QSizeF m_pageSize;
    bool m_isPutOff = false;
};

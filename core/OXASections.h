#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class IDocumentHost;
class QIODevice;
class TExamCollection;

// One section of the file. A file may hold hundreds of thousands, so a section is its Id, its
// position and its name; the host's list finds its row by the position.
struct TSection
{
    qint32 Id = 0;
    qint32 Index = 0;
    QString Name;
};

// The sections of a file, in file order. Reports its edits to the document's modified
// notifier and keeps the host's section list (when the host has one) in step.
class TSectionCollection
{
public:
    // exams is the collection whose questions Delete frees from a removed section; both
    // pointers may be null.
    explicit TSectionCollection(IDocumentHost *document = nullptr, TExamCollection *exams = nullptr);
    TSectionCollection(const TSectionCollection &) = delete;
    TSectionCollection &operator=(const TSectionCollection &) = delete;

    IDocumentHost *Document() const { return m_document; }
    qint32 Count() const { return qint32(m_sections.size()); }

    // Appends a section with Id = 1 + the largest Id present.
    void Add(const QString &name);
    void Delete(int index);
    void Rename(int index, const QString &name);
    void Clear();

    TSection GetSection(int index) const;
    int IndexOfId(qint32 id) const;
    // "(none)" for -1, the name of the section with that Id, or "" when there is none.
    QString GetSectionName(qint32 id) const;
    bool NameExists(const QString &name) const;

    // throws EWriteError
    void WriteToStream(QIODevice &stream) const;
    // Replaces the sections with those of the record. throws EReadError, EIncorrectFileFormat
    void ReadFromStream(QIODevice &stream);

private:
    void append(qint32 id, const QString &name);
    void markModified() const;

    IDocumentHost *m_document;
    TExamCollection *m_exams;
    std::vector<TSection> m_sections;
};

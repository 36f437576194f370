/*
 * Holds a file's sections in file order, each with an Id, a name and its position in the list, and
 * keeps the host's section rows in step through append and Clear. Add, Delete and Rename report a
 * modification to the host. Clear and ReadFromStream do not, so loading a file leaves it
 * unmodified. Delete also frees the exams' questions from the removed section's Id.
 */
#include "OXASections.h"

#include "DocumentHost.h"
#include "OXAExams.h"
#include "OXAExceptions.h"
#include "OXAReadChecks.h"
#include "OXAStream.h"
#include "StoredText.h"

#include <QIODevice>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The image number every section row is added to the host with.
constexpr int sectionImage = 65;

} // namespace

TSectionCollection::TSectionCollection(IDocumentHost *document, TExamCollection *exams)
    : m_document(document)
    , m_exams(exams)
{
}

void TSectionCollection::append(qint32 id, const QString &name)
{
    TSection section;
    section.Id = id;
    section.Name = name;
    // Taken before the push_back, so Index equals the section's position once it is appended.
    section.Index = Count();
    if (m_document)
        m_document->AddSectionRow(name, u"0"_s, id, section.Index, sectionImage);
    m_sections.push_back(section);
}

void TSectionCollection::markModified() const
{
    if (m_document)
        m_document->MarkModified();
}

void TSectionCollection::Add(const QString &name)
{
    // Starting from 0 makes the first Id 1 for an empty list. Ids left free by deletes are not
    // reused: Ids 1, 2 and 5 lead to a new Id 6.
    qint32 largest = 0;
    for (const TSection &section : m_sections)
        largest = std::max(largest, section.Id);
    append(largest + 1, name);
    markModified();
}

void TSectionCollection::Delete(int index)
{
    Q_ASSERT(index >= 0 && index < Count());
    if (index < 0 || index >= Count())
        return;
    if (m_exams)
        m_exams->ClearSection(m_sections[std::size_t(index)].Id);
    m_sections.erase(m_sections.begin() + index);
    // Every section after the removed one moves up by one place, so each Index is rewritten to
    // match its new position.
    for (int i = index; i < Count(); ++i)
        m_sections[std::size_t(i)].Index = i;
    markModified();
}

void TSectionCollection::Rename(int index, const QString &name)
{
    Q_ASSERT(index >= 0 && index < Count());
    if (index < 0 || index >= Count())
        return;
    m_sections[std::size_t(index)].Name = name;
    markModified();
}

void TSectionCollection::Clear()
{
    if (m_document)
        m_document->ClearSectionRows();
    m_sections.clear();
}

TSection TSectionCollection::GetSection(int index) const
{
    Q_ASSERT(index >= 0 && index < Count());
    if (index < 0 || index >= Count())
        return {};
    return m_sections[std::size_t(index)];
}

int TSectionCollection::IndexOfId(qint32 id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_sections[std::size_t(i)].Id == id)
            return i;
    }
    return -1;
}

QString TSectionCollection::GetSectionName(qint32 id) const
{
    // -1 stands for no section, so it gets its own label instead of a lookup.
    if (id == -1)
        return u"(none)"_s;
    const int index = IndexOfId(id);
    return index >= 0 ? m_sections[std::size_t(index)].Name : QString();
}

bool TSectionCollection::NameExists(const QString &name) const
{
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [&name](const TSection &section) { return section.Name == name; });
}

void TSectionCollection::WriteToStream(QIODevice &stream) const
{
    WriteInteger(stream, Count());
    for (const TSection &section : m_sections) {
        WriteInteger(stream, section.Id);
        // Each section is written as its Id and then its name as a scrambled field, the order
        // ReadFromStream reads them back in.
        WriteScrambledField(u"section name \"%1\""_s.arg(section.Name), section.Name, stream);
    }
}

void TSectionCollection::ReadFromStream(QIODevice &stream)
{
    // Clear empties the host's rows as well, and each append below adds a row again for the
    // section it reads.
    Clear();
    const qint32 count = OXAReadChecks::ReadCount(stream, OXAReadChecks::minimumSectionRecord);
    // The count is checked against the bytes left: the list takes what it holds, no more.
    if (count > 0)
        m_sections.reserve(std::size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        const qint32 id = ReadInteger(stream);
        append(id, ReadScrambledString(stream));
    }
    if (m_document)
        m_document->LoadProgress(stream.size(), stream.pos());
}

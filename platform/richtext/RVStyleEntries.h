#pragma once

#include <QHash>
#include <QSharedData>
#include <QSharedDataPointer>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

// The entries of one kind of the style table, in index order. To its users each entry is a
// plain value; inside, equal entries may share one copy (the styles record of a file may hold
// millions of identical styles), so an entry costs a pointer and each distinct value is held
// once. An entry is changed through edit(), which first gives it a copy of its own.
template<typename T>
class RVStyleEntries
{
    struct Shared : QSharedData
    {
        explicit Shared(const T &entry) : value(entry) {}
        explicit Shared(T &&entry) : value(std::move(entry)) {}
        T value;
    };

public:
    // Walks the entries by index, as values that cannot be changed.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        const_iterator() = default;
        const_iterator(const RVStyleEntries *entries, std::size_t index) : m_entries(entries), m_index(index) {}

        reference operator*() const { return (*m_entries)[m_index]; }
        pointer operator->() const { return &(*m_entries)[m_index]; }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const RVStyleEntries *m_entries = nullptr;
        std::size_t m_index = 0;
    };

    RVStyleEntries() = default;
    RVStyleEntries(std::initializer_list<T> entries)
    {
        m_entries.reserve(entries.size());
        for (const T &entry : entries)
            push_back(entry);
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // Reading never copies: entries are read through const references only.
    const T &operator[](std::size_t index) const { return m_entries[index].constData()->value; }
    const T &front() const { return (*this)[0]; }
    const T &back() const { return (*this)[size() - 1]; }
    // The entry at index to change; it gets a value of its own first when it shares one.
    T &edit(std::size_t index) { return m_entries[index].data()->value; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(const T &entry) { m_entries.emplace_back(new Shared(entry)); }
    void push_back(T &&entry) { m_entries.emplace_back(new Shared(std::move(entry))); }
    // Appends an entry equal to the one at index here or in other, sharing its value.
    void appendSameAs(std::size_t index) { m_entries.push_back(m_entries[index]); }
    void appendSameAs(const RVStyleEntries &other, std::size_t index) { m_entries.push_back(other.m_entries[index]); }
    // Whether the entries at the two indexes share one value (and so are equal).
    bool sharesValue(std::size_t first, std::size_t second) const
    {
        return m_entries[first].constData() == m_entries[second].constData();
    }
    // Changes every entry by change, called once for each distinct value, so that entries that
    // shared a value still share the changed one.
    template<typename Change>
    void editEach(Change change)
    {
        QHash<const Shared *, std::pair<QSharedDataPointer<Shared>, QSharedDataPointer<Shared>>> changed;
        for (QSharedDataPointer<Shared> &entry : m_entries) {
            auto found = changed.find(entry.constData());
            if (found == changed.end()) {
                QSharedDataPointer<Shared> copy(new Shared(entry.constData()->value));
                change(copy->value);
                found = changed.insert(entry.constData(), {entry, copy});
            }
            entry = found->second;
        }
    }
    void pop_back() { m_entries.pop_back(); }
    void clear() { m_entries.clear(); }
    // Cuts to count entries or adds default ones, which share one value.
    void resize(std::size_t count)
    {
        if (count <= size()) {
            m_entries.resize(count);
            return;
        }
        const std::size_t first = size();
        push_back(T());
        while (size() < count)
            appendSameAs(first);
    }
    void reserve(std::size_t count) { m_entries.reserve(count); }
    void shrink_to_fit() { m_entries.shrink_to_fit(); }

    bool operator==(const RVStyleEntries &other) const
    {
        if (size() != other.size())
            return false;
        for (std::size_t index = 0; index < size(); ++index) {
            if (m_entries[index].constData() != other.m_entries[index].constData() && !((*this)[index] == other[index]))
                return false;
        }
        return true;
    }

private:
    std::vector<QSharedDataPointer<Shared>> m_entries;
};

#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// The items a model object owns, in order, in a list that costs one pointer while it is
// empty: a file may hold millions of empty exams and question sets. The list storage is made
// by the first item and freed with the last.
template<typename T>
class OwnedItems
{
public:
    using Item = std::unique_ptr<T>;

    std::size_t size() const { return m_items ? m_items->size() : 0; }
    bool empty() const { return size() == 0; }

    const Item &operator[](std::size_t index) const { return (*m_items)[index]; }
    Item &operator[](std::size_t index) { return (*m_items)[index]; }

    const Item *begin() const { return m_items ? m_items->data() : nullptr; }
    const Item *end() const { return m_items ? m_items->data() + m_items->size() : nullptr; }

    // Room for count items in all; nothing is made for none.
    void reserve(std::size_t count)
    {
        if (count == 0)
            return;
        if (!m_items)
            m_items = std::make_unique<std::vector<Item>>();
        m_items->reserve(count);
    }
    void push_back(Item item)
    {
        if (!m_items)
            m_items = std::make_unique<std::vector<Item>>();
        m_items->push_back(std::move(item));
    }
    // Removes the item at index and hands it back.
    [[nodiscard]] Item take(std::size_t index)
    {
        Item item = std::move((*m_items)[index]);
        m_items->erase(m_items->begin() + std::ptrdiff_t(index));
        forgetWhenEmpty();
        return item;
    }
    // Frees the items last first.
    void clear()
    {
        while (m_items && !m_items->empty())
            m_items->pop_back();
        m_items.reset();
    }

private:
    void forgetWhenEmpty()
    {
        if (m_items && m_items->empty())
            m_items.reset();
    }

    std::unique_ptr<std::vector<Item>> m_items;
};

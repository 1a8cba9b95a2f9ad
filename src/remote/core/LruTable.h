#pragma once

#include <QHash>
#include <QString>

#include <list>
#include <utility>

// A table of at most `capacity` entries by key. Finding or adding an entry
// makes it the most recently used; adding to a full table evicts the least
// recently used entry, one at a time, so that many new keys cannot wipe the
// counts of the others at once.
template <typename T>
class LruTable
{
public:
    explicit LruTable(int capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

    // The entry for `key`, made from `make()` when missing.
    template <typename Make>
    T &obtain(const QString &key, Make make)
    {
        if (T *found = find(key))
            return *found;
        if (int(m_order.size()) >= m_capacity) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
        m_order.emplace_front(key, make());
        m_index.insert(key, m_order.begin());
        return m_order.front().second;
    }

    // The entry for `key` (now the most recently used), or null.
    T *find(const QString &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, *it);
        return &m_order.front().second;
    }

    void remove(const QString &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return;
        m_order.erase(*it);
        m_index.erase(it);
    }

    // Calls `visit(key, entry)` from the most to the least recently used.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const auto &[key, entry] : m_order)
            visit(key, entry);
    }

    void clear()
    {
        m_order.clear();
        m_index.clear();
    }
    int size() const { return int(m_order.size()); }
    int capacity() const { return m_capacity; }

private:
    using Entries = std::list<std::pair<QString, T>>;
    int m_capacity;
    Entries m_order;
    QHash<QString, typename Entries::iterator> m_index;
};

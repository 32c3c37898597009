/*
 * Keeps journal entries in a queue under one mutex and drops the oldest when a new one would pass
 * the limit in number or bytes. Readers get copies, so later appends do not disturb them.
 */
#include "family/sim_journal.h"

sim_journal &sim_journal::instance()
{
    // Never destroyed: operations may still be journalled from other static destructors.
    static sim_journal *journal = new sim_journal;
    return *journal;
}

std::size_t sim_journal::bytesOf(const kxsim::JournalEntry &entry)
{
    // Capacities are counted, not sizes, because they are the memory the entry holds.
    return sizeof entry + entry.resource.capacity() + entry.operation.capacity() +
           entry.args.capacity() * sizeof(long long) + entry.reals.capacity() * sizeof(double) +
           entry.data.capacity() * sizeof(uint64_t);
}

void sim_journal::append(kxsim::JournalEntry entry)
{
    const std::size_t bytes = bytesOf(entry);
    std::lock_guard<std::mutex> lock(m_mutex);
    // At 200000 entries one is dropped before the new one goes in. An entry larger than maxBytes
    // by itself empties the queue and is still stored, since the loop stops at empty.
    while (!m_entries.empty() && (m_entries.size() >= maxEntries || m_bytes + bytes > maxBytes)) {
        m_bytes -= bytesOf(m_entries.front());
        m_entries.pop_front();
    }
    m_entries.push_back(std::move(entry));
    m_bytes += bytes;
}

std::vector<kxsim::JournalEntry> sim_journal::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<kxsim::JournalEntry>(m_entries.begin(), m_entries.end());
}

std::vector<kxsim::JournalEntry> sim_journal::entriesOf(const std::string &operation) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<kxsim::JournalEntry> found;
    for (const kxsim::JournalEntry &entry : m_entries)
        if (entry.operation == operation)
            found.push_back(entry);
    return found;
}

void sim_journal::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_bytes = 0;
}

#include "sim_journal.h"

sim_journal &sim_journal::instance()
{
    // Never destroyed: operations may still be journalled from other static destructors.
    static sim_journal *journal = new sim_journal;
    return *journal;
}

void sim_journal::append(kxsim::JournalEntry entry)
{
    // A panel left monitoring for days journals ten reads a second: keep the newest entries only.
    const size_t limit = 200000;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entries.size() >= limit)
        m_entries.erase(m_entries.begin(), m_entries.begin() + limit / 4);
    m_entries.push_back(std::move(entry));
}

std::vector<kxsim::JournalEntry> sim_journal::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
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
}

#ifndef SIM_JOURNAL_H
#define SIM_JOURNAL_H

#include "kxsim.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Sum of element i times 2i + 1: an odd weight per place, so changing one
// element always changes the sum, and moving an element usually does.
template <typename T> uint64_t sim_blockChecksum(const T *elements, std::size_t count)
{
    uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += uint64_t(elements[i]) * (2 * uint64_t(i) + 1);
    return sum;
}

// The record of every block operation, init, close and attach, in call order.
// A panel left monitoring for days journals ten reads a second: only the newest
// entries are kept, bounded in number and in bytes.
class sim_journal
{
public:
    static constexpr std::size_t maxEntries = 200000;
    static constexpr std::size_t maxBytes = 16u << 20;

    static sim_journal &instance();

    void append(kxsim::JournalEntry entry);
    std::vector<kxsim::JournalEntry> entries() const;
    std::vector<kxsim::JournalEntry> entriesOf(const std::string &operation) const;
    void clear();

private:
    static std::size_t bytesOf(const kxsim::JournalEntry &entry);

    mutable std::mutex m_mutex;
    std::deque<kxsim::JournalEntry> m_entries;
    std::size_t m_bytes = 0;
};

#endif

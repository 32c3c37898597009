#ifndef SIM_JOURNAL_H
#define SIM_JOURNAL_H

#include "include/kxsim.h"

#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The checksum journalled for a block: Fletcher's sums over its bytes taken as
// 64-bit words (the last one padded with zeros). Changing one element always
// changes it, moving an element nearly always does, and it costs about a cycle
// per 8 bytes, far less than copying the block.
inline uint64_t sim_blockChecksum(const void *block, std::size_t bytes)
{
    const auto *data = static_cast<const unsigned char *>(block);
    uint64_t sum = 0, sumOfSums = 0;
    std::size_t at = 0;
    for (; at + 8 <= bytes; at += 8) {
        uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        sum += word;
        sumOfSums += sum;
    }
    if (at < bytes) {
        uint64_t word = 0;
        std::memcpy(&word, data + at, bytes - at);
        sum += word;
        sumOfSums += sum;
    }
    return sum ^ (sumOfSums * 0x9E3779B97F4A7C15ull);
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

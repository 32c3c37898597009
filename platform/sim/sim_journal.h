#ifndef SIM_JOURNAL_H
#define SIM_JOURNAL_H

#include "kxsim.h"

#include <mutex>
#include <string>
#include <vector>

// The record of every block operation, init, close and attach, in call order.
class sim_journal
{
public:
    static sim_journal &instance();

    void append(kxsim::JournalEntry entry);
    std::vector<kxsim::JournalEntry> entries() const;
    std::vector<kxsim::JournalEntry> entriesOf(const std::string &operation) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<kxsim::JournalEntry> m_entries;
};

#endif

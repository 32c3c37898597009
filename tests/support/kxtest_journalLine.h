#ifndef KXTEST_JOURNALLINE_H
#define KXTEST_JOURNALLINE_H

#include "kxsim.h"

#include <cstdio>
#include <string>

namespace kxtest {

// One journal entry as one line of text: resource, operation, arguments, values
// read, block size and checksum, status. Two runs made the same call when their
// lines are equal.
inline std::string journalLine(const kxsim::JournalEntry &entry)
{
    std::string line = entry.resource + ' ' + entry.operation + '(';
    for (std::size_t i = 0; i < entry.args.size(); ++i)
        line += (i ? ", " : "") + std::to_string(entry.args[i]);
    for (const double real : entry.reals) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", real);
        line += std::string(entry.args.empty() ? "" : ", ") + text;
    }
    line += ")";
    for (const uint64_t value : entry.data)
        line += ' ' + std::to_string(value);
    if (entry.blockSize > 0)
        line += " block " + std::to_string(entry.blockSize) + ' ' + std::to_string(entry.blockChecksum);
    return line + " status " + std::to_string(entry.status);
}

} // namespace kxtest

#endif

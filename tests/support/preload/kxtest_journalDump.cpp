// Preloaded into a program that runs on the simulated installation: when the
// program ends, the simulator's journal of its calls is written, one
// kxtest::journalLine a line, to the file KXTEST_JOURNAL_FILE names.
#include "kxtest_journalLine.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct journalDump {
    ~journalDump()
    {
        const char *path = std::getenv("KXTEST_JOURNAL_FILE");
        if (!path)
            return;
        // The journal itself is never destroyed, so it can still be read here.
        if (std::FILE *file = std::fopen(path, "w")) {
            for (const kxsim::JournalEntry &entry : kxsim::journal())
                std::fprintf(file, "%s\n", kxtest::journalLine(entry).c_str());
            std::fclose(file);
        }
    }
} dumpAtExit;

} // namespace

/*
 * Aborts the run when a property does not hold, and builds the one Qt application a process needs.
 */
#include "kxfuzz_support.h"

#include "kxtest_support.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace kxfuzz {

void fail(const char *file, int line, const char *what)
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

void ensureApplication()
{
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "kxfuzz";
    static char *argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    kxtest::initResources();
}

} // namespace kxfuzz

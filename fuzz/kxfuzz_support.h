#ifndef KXFUZZ_SUPPORT_H
#define KXFUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>

// What every fuzz target provides (libFuzzer's entry point); the replay program
// calls it for each stored input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace kxfuzz {

// A property that does not hold: the message goes to standard error and the
// process aborts, which libFuzzer records as a crash with the input.
[[noreturn]] void fail(const char *file, int line, const char *what);

// The offscreen application that widget targets need, made on first use.
void ensureApplication();

} // namespace kxfuzz

#define KXFUZZ_REQUIRE(condition)                                                                                      \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            kxfuzz::fail(__FILE__, __LINE__, #condition);                                                              \
    } while (false)

#endif

#ifndef SIM_ERRORQUEUE_H
#define SIM_ERRORQUEUE_H

#include <deque>
#include <string>

// An instrument's error queue: oldest error first, as the error query hands them out. When it is
// full the newest entry gives way to "Queue overflow", so a reader learns that errors were lost.
class sim_errorQueue
{
public:
    // The errors this simulator reports, with their standard numbers.
    enum code_t {
        noError = 0,
        dataTypeError = -104,
        parameterNotAllowed = -108,
        missingParameter = -109,
        undefinedHeader = -113,
        dataOutOfRange = -222,
        queueOverflow = -350,
        queryInterrupted = -410,
    };

    explicit sim_errorQueue(int capacity) : m_capacity(capacity < 2 ? 2 : capacity) {}

    void push(code_t code);
    // The oldest error as the error query answers it, `0,"No error"` when there is none.
    std::string takeNext();
    bool empty() const { return m_codes.empty(); }
    void clear() { m_codes.clear(); }

    static const char *textOf(code_t code);

private:
    int m_capacity;
    std::deque<code_t> m_codes;
};

#endif

#include "instrument/sim_errorQueue.h"

void sim_errorQueue::push(code_t code)
{
    if (static_cast<int>(m_codes.size()) < m_capacity) {
        m_codes.push_back(code);
        return;
    }
    m_codes.back() = queueOverflow;
}

std::string sim_errorQueue::takeNext()
{
    code_t code = noError;
    if (!m_codes.empty()) {
        code = m_codes.front();
        m_codes.pop_front();
    }
    return std::to_string(static_cast<int>(code)) + ",\"" + textOf(code) + "\"";
}

const char *sim_errorQueue::textOf(code_t code)
{
    switch (code) {
    case noError:
        return "No error";
    case dataTypeError:
        return "Data type error";
    case parameterNotAllowed:
        return "Parameter not allowed";
    case missingParameter:
        return "Missing parameter";
    case undefinedHeader:
        return "Undefined header";
    case dataOutOfRange:
        return "Data out of range";
    case queueOverflow:
        return "Queue overflow";
    case queryInterrupted:
        return "Query INTERRUPTED";
    }
    return "Unknown error";
}

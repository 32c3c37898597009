#ifndef SIM_FORMATARGS_H
#define SIM_FORMATARGS_H

#include <cstdarg>

// The arguments of one formatted-I/O call.  A va_list cannot be handed on by
// pointer portably (on some ABIs it is an array type), so it travels inside
// this holder; viQueryf's scan then goes on where its print stopped.
class sim_formatArgs
{
public:
    explicit sim_formatArgs(va_list list) { va_copy(m_list, list); }
    ~sim_formatArgs() { va_end(m_list); }
    sim_formatArgs(const sim_formatArgs &) = delete;
    sim_formatArgs &operator=(const sim_formatArgs &) = delete;

    template <typename T> T next() { return va_arg(m_list, T); }

private:
    va_list m_list;
};

#endif

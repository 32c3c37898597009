#include "kxtest_fileSizeLimit.h"

kxtest_FileSizeLimit::kxtest_FileSizeLimit(rlim_t bytes)
{
    // Without this the write past the limit ends the process instead of failing.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limited = m_previous;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

kxtest_FileSizeLimit::~kxtest_FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

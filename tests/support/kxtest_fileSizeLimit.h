#ifndef KXTEST_FILESIZELIMIT_H
#define KXTEST_FILESIZELIMIT_H

#include <sys/resource.h>

#include <csignal>

// A disk that fills up after `bytes`, for this process while the object
// lives: writes past it fail with EFBIG, as they fail with ENOSPC on a full disk.
class kxtest_FileSizeLimit
{
public:
    explicit kxtest_FileSizeLimit(rlim_t bytes);
    ~kxtest_FileSizeLimit();
    kxtest_FileSizeLimit(const kxtest_FileSizeLimit &) = delete;
    kxtest_FileSizeLimit &operator=(const kxtest_FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

#endif

#include "objects/sim_resourceLock.h"

#include "events/sim_deadline.h"

#include <cstring>

std::atomic<unsigned> sim_resourceLock::s_keys{0};

void sim_resourceLock::opened(ViSession session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.insert(session);
}

void sim_resourceLock::closed(ViSession session)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open.erase(session);
        if (m_exclusiveOwner == session) {
            m_exclusiveOwner = VI_NULL;
            m_exclusiveDepth = 0;
        }
        m_sharedDepth.erase(session);
    }
    m_changed.notify_all();
}

ViStatus sim_resourceLock::lock(ViSession session, ViAccessMode type, ViUInt32 timeoutMs, const char *requestedKey,
                                std::string *key)
{
    const sim_deadline deadline(timeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_open.count(session) == 0)
            return VI_ERROR_INV_OBJECT;
        const ViStatus status = tryLockLocked(session, type, requestedKey, key);
        if (status != VI_ERROR_RSRC_LOCKED)
            return status;
        // An unlock or a close notifies.
        if (!deadline.wait(m_changed, lock))
            return VI_ERROR_TMO;
    }
}

ViStatus sim_resourceLock::tryLockLocked(ViSession session, ViAccessMode type, const char *requestedKey,
                                         std::string *key)
{
    if (type == VI_EXCLUSIVE_LOCK)
        return lockExclusiveLocked(session);
    // The key comes back in the caller's buffer of VI_FIND_BUFLEN bytes: one that does not fit there
    // with its NUL could be handed on only cut, and the cut key would open nothing.
    if (type == VI_SHARED_LOCK && requestedKey && strnlen(requestedKey, VI_FIND_BUFLEN) >= VI_FIND_BUFLEN)
        return VI_ERROR_INV_ACCESS_KEY;
    if (type == VI_SHARED_LOCK)
        return lockSharedLocked(session, requestedKey, key);
    return VI_ERROR_INV_LOCK_TYPE;
}

// A session may lock exclusively when no other session holds any lock on the resource.
ViStatus sim_resourceLock::lockExclusiveLocked(ViSession session)
{
    if (m_exclusiveDepth > 0 && m_exclusiveOwner != session)
        return VI_ERROR_RSRC_LOCKED;
    for (const auto &holder : m_sharedDepth)
        if (holder.first != session)
            return VI_ERROR_RSRC_LOCKED;
    m_exclusiveOwner = session;
    return ++m_exclusiveDepth > 1 ? VI_SUCCESS_NESTED_EXCLUSIVE : VI_SUCCESS;
}

// A shared lock is had by presenting the key it was first taken with (a session that
// holds it already may leave the key out); the first taker names the key or gets one.
ViStatus sim_resourceLock::lockSharedLocked(ViSession session, const char *requestedKey, std::string *key)
{
    if (m_exclusiveDepth > 0 && m_exclusiveOwner != session)
        return VI_ERROR_RSRC_LOCKED;
    const bool holds = m_sharedDepth.count(session) != 0;
    const bool keyGiven = requestedKey && *requestedKey;
    if (m_sharedDepth.empty()) {
        m_sharedKey = keyGiven ? std::string(requestedKey) : newKey();
    } else if (keyGiven ? m_sharedKey != requestedKey : !holds) {
        return VI_ERROR_RSRC_LOCKED;
    }
    *key = m_sharedKey;
    return ++m_sharedDepth[session] > 1 ? VI_SUCCESS_NESTED_SHARED : VI_SUCCESS;
}

std::string sim_resourceLock::newKey()
{
    return "kx4700sim:" + std::to_string(++s_keys);
}

ViStatus sim_resourceLock::unlock(ViSession session)
{
    ViStatus status = VI_SUCCESS;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto shared = m_sharedDepth.find(session);
        if (m_exclusiveDepth > 0 && m_exclusiveOwner == session) {
            if (--m_exclusiveDepth == 0)
                m_exclusiveOwner = VI_NULL;
        } else if (shared != m_sharedDepth.end()) {
            if (--shared->second == 0)
                m_sharedDepth.erase(shared);
        } else {
            return VI_ERROR_SESN_NLOCKED;
        }
        const bool stillExclusive = m_exclusiveDepth > 0 && m_exclusiveOwner == session;
        const bool stillShared = m_sharedDepth.count(session) != 0;
        status = stillExclusive ? VI_SUCCESS_NESTED_EXCLUSIVE : stillShared ? VI_SUCCESS_NESTED_SHARED : VI_SUCCESS;
    }
    m_changed.notify_all();
    return status;
}

bool sim_resourceLock::mayAccess(ViSession session) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_exclusiveDepth > 0)
        return m_exclusiveOwner == session;
    return isFreeLocked() || m_sharedDepth.count(session) != 0;
}

ViAccessMode sim_resourceLock::state() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (isFreeLocked())
        return VI_NO_LOCK;
    return m_exclusiveDepth > 0 ? VI_EXCLUSIVE_LOCK : VI_SHARED_LOCK;
}

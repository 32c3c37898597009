#include "objects/sim_lockTable.h"

#include <cstring>

ViStatus sim_lockTable::lock(int resource, ViSession session, ViAccessMode type, const char *requestedKey,
                             std::string *key)
{
    resourceLock &state = m_locks[resource];
    if (type == VI_EXCLUSIVE_LOCK)
        return lockExclusive(state, session);
    // The key comes back in the caller's buffer of VI_FIND_BUFLEN bytes: one that does not fit there
    // with its NUL could be handed on only cut, and the cut key would open nothing.
    if (type == VI_SHARED_LOCK && requestedKey && strnlen(requestedKey, VI_FIND_BUFLEN) >= VI_FIND_BUFLEN)
        return VI_ERROR_INV_ACCESS_KEY;
    if (type == VI_SHARED_LOCK)
        return lockShared(state, session, requestedKey, key);
    return VI_ERROR_INV_LOCK_TYPE;
}

// A session may lock exclusively when no other session holds any lock on the resource.
ViStatus sim_lockTable::lockExclusive(resourceLock &state, ViSession session)
{
    if (state.exclusiveDepth > 0 && state.exclusiveOwner != session)
        return VI_ERROR_RSRC_LOCKED;
    for (const auto &holder : state.sharedDepth)
        if (holder.first != session)
            return VI_ERROR_RSRC_LOCKED;
    state.exclusiveOwner = session;
    return ++state.exclusiveDepth > 1 ? VI_SUCCESS_NESTED_EXCLUSIVE : VI_SUCCESS;
}

// A shared lock is had by presenting the key it was first taken with (a session that
// holds it already may leave the key out); the first taker names the key or gets one.
ViStatus sim_lockTable::lockShared(resourceLock &state, ViSession session, const char *requestedKey, std::string *key)
{
    if (state.exclusiveDepth > 0 && state.exclusiveOwner != session)
        return VI_ERROR_RSRC_LOCKED;
    const bool holds = state.sharedDepth.count(session) != 0;
    const bool keyGiven = requestedKey && *requestedKey;
    if (state.sharedDepth.empty()) {
        state.sharedKey = keyGiven ? std::string(requestedKey) : newKey();
    } else if (keyGiven ? state.sharedKey != requestedKey : !holds) {
        return VI_ERROR_RSRC_LOCKED;
    }
    *key = state.sharedKey;
    return ++state.sharedDepth[session] > 1 ? VI_SUCCESS_NESTED_SHARED : VI_SUCCESS;
}

std::string sim_lockTable::newKey()
{
    return "kx4700sim:" + std::to_string(++m_keys);
}

ViStatus sim_lockTable::unlock(int resource, ViSession session)
{
    const auto found = m_locks.find(resource);
    if (found == m_locks.end())
        return VI_ERROR_SESN_NLOCKED;
    resourceLock &state = found->second;
    const auto shared = state.sharedDepth.find(session);
    if (state.exclusiveDepth > 0 && state.exclusiveOwner == session) {
        if (--state.exclusiveDepth == 0)
            state.exclusiveOwner = VI_NULL;
    } else if (shared != state.sharedDepth.end()) {
        if (--shared->second == 0)
            state.sharedDepth.erase(shared);
    } else {
        return VI_ERROR_SESN_NLOCKED;
    }
    const bool stillExclusive = state.exclusiveDepth > 0 && state.exclusiveOwner == session;
    const bool stillShared = state.sharedDepth.count(session) != 0;
    if (state.isFree())
        m_locks.erase(found);
    return stillExclusive ? VI_SUCCESS_NESTED_EXCLUSIVE : stillShared ? VI_SUCCESS_NESTED_SHARED : VI_SUCCESS;
}

bool sim_lockTable::mayAccess(int resource, ViSession session) const
{
    const auto found = m_locks.find(resource);
    if (found == m_locks.end())
        return true;
    const resourceLock &state = found->second;
    if (state.exclusiveDepth > 0)
        return state.exclusiveOwner == session;
    return state.sharedDepth.count(session) != 0;
}

ViAccessMode sim_lockTable::stateOf(int resource) const
{
    const auto found = m_locks.find(resource);
    if (found == m_locks.end())
        return VI_NO_LOCK;
    return found->second.exclusiveDepth > 0 ? VI_EXCLUSIVE_LOCK : VI_SHARED_LOCK;
}

void sim_lockTable::sessionClosed(int resource, ViSession session)
{
    const auto found = m_locks.find(resource);
    if (found == m_locks.end())
        return;
    resourceLock &state = found->second;
    if (state.exclusiveOwner == session) {
        state.exclusiveOwner = VI_NULL;
        state.exclusiveDepth = 0;
    }
    state.sharedDepth.erase(session);
    if (state.isFree())
        m_locks.erase(found);
}

#ifndef SIM_RESOURCELOCK_H
#define SIM_RESOURCELOCK_H

#include <visa.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

// The VISA locks on one resource, within this process, shared by the sessions open on it. The
// resource may be locked exclusively by one session, or shared by the sessions that present its
// shared key; a session holding a lock may take it again (the locks nest, and each unlock
// releases one, exclusive ones first). Its own lock guards it and is a leaf: nothing else is
// taken while it is held, so a viLock waiting for another session's unlock holds up no call on
// other resources, and none on this one but the other locks.
class sim_resourceLock
{
public:
    // The sessions open on the resource: a lock is only taken, or waited for, by an open one.
    void opened(ViSession session);
    // The session is closed: every lock it still holds goes, and a wait of its ends.
    void closed(ViSession session);

    // Takes the lock, waiting up to timeoutMs (VI_TMO_INFINITE: until it is free) while another
    // session holds an incompatible one: VI_SUCCESS or a nested success code, with the shared key
    // in *key; VI_ERROR_TMO; VI_ERROR_INV_OBJECT when the session is closed (before or meanwhile).
    ViStatus lock(ViSession session, ViAccessMode type, ViUInt32 timeoutMs, const char *requestedKey, std::string *key);
    // Releases the session's newest lock: VI_SUCCESS, a nested success code, or VI_ERROR_SESN_NLOCKED.
    ViStatus unlock(ViSession session);
    // Whether the session may perform operations on the resource (no other session's lock excludes it).
    bool mayAccess(ViSession session) const;
    // VI_NO_LOCK, VI_EXCLUSIVE_LOCK or VI_SHARED_LOCK: the strongest lock anyone holds.
    ViAccessMode state() const;

private:
    // Takes the lock if it is free for the session now; VI_ERROR_RSRC_LOCKED if another holds it.
    ViStatus tryLockLocked(ViSession session, ViAccessMode type, const char *requestedKey, std::string *key);
    ViStatus lockExclusiveLocked(ViSession session);
    ViStatus lockSharedLocked(ViSession session, const char *requestedKey, std::string *key);
    bool isFreeLocked() const { return m_exclusiveDepth == 0 && m_sharedDepth.empty(); }
    static std::string newKey();

    mutable std::mutex m_mutex;
    // Notified whenever a waiting lock may be had: an unlock or a close.
    std::condition_variable m_changed;
    std::set<ViSession> m_open;
    ViSession m_exclusiveOwner = VI_NULL;
    int m_exclusiveDepth = 0;
    std::string m_sharedKey;
    std::map<ViSession, int> m_sharedDepth; // holders of the shared lock
    // Keys handed out are never handed out again while the process runs.
    static std::atomic<unsigned> s_keys;
};

#endif

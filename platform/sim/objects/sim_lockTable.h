#ifndef SIM_LOCKTABLE_H
#define SIM_LOCKTABLE_H

#include <visa.h>

#include <map>
#include <string>

// The VISA locks on the resources of the installation, within this process.  A
// resource may be locked exclusively by one session, or shared by the sessions
// that present its shared key; a session holding a lock may take it again (the
// locks nest, and each unlock releases one, exclusive ones first).  Not
// thread-safe: the installation's lock guards it, and the installation does the
// waiting for a lock that is not free.
class sim_lockTable
{
public:
    // Takes the lock if it is free for the session now: VI_SUCCESS or a nested success code,
    // with the shared key in *key. VI_ERROR_RSRC_LOCKED: another session holds an
    // incompatible lock (the caller may wait and try again).
    ViStatus lock(int resource, ViSession session, ViAccessMode type, const char *requestedKey, std::string *key);
    // Releases the session's newest lock: VI_SUCCESS, a nested success code, or VI_ERROR_SESN_NLOCKED.
    ViStatus unlock(int resource, ViSession session);
    // Whether the session may perform operations on the resource (no other session's lock excludes it).
    bool mayAccess(int resource, ViSession session) const;
    // VI_NO_LOCK, VI_EXCLUSIVE_LOCK or VI_SHARED_LOCK: the strongest lock anyone holds.
    ViAccessMode stateOf(int resource) const;
    // Every lock the session still holds goes.
    void sessionClosed(int resource, ViSession session);
    void clear() { m_locks.clear(); }

private:
    struct resourceLock {
        ViSession exclusiveOwner = VI_NULL;
        int exclusiveDepth = 0;
        std::string sharedKey;
        std::map<ViSession, int> sharedDepth; // holders of the shared lock
        bool isFree() const { return exclusiveDepth == 0 && sharedDepth.empty(); }
    };

    ViStatus lockExclusive(resourceLock &state, ViSession session);
    ViStatus lockShared(resourceLock &state, ViSession session, const char *requestedKey, std::string *key);
    std::string newKey();

    std::map<int, resourceLock> m_locks;
    unsigned m_keys = 0;
};

#endif

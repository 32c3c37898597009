#ifndef SIM_INSTALLATION_H
#define SIM_INSTALLATION_H

#include "description/sim_description.h"
#include "description/sim_descriptionSource.h"
#include "events/sim_eventHub.h"
#include "events/sim_eventQueue.h"
#include "events/sim_workerThread.h"
#include "family/sim_bindingTable.h"
#include "family/sim_module.h"
#include "objects/sim_asyncJobs.h"
#include "objects/sim_attributes.h"
#include "objects/sim_contextTable.h"
#include "objects/sim_instrumentLock.h"
#include "objects/sim_objectTable.h"
#include "objects/sim_resourceLock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

class sim_formattedIo;
class sim_instrument;
class sim_messageSession;
class sim_registerSession;
class sim_resourceName;
class sim_session;
class sim_vxiDevice;

// The process-wide simulated installation: the description in force, what it puts in place for
// each resource (modules, VXI devices, message instruments, resource locks), the open VISA
// objects and the common objects, and the dispatch of every call to the object it names, through
// one opening step. The description is loaded on first use.
//
// Locks, outermost first; a lock further down is never held while one further up is taken:
//   1. the installation's lock (m_mutex): the tables and the description in force. A call holds
//      it to look its object up, to add or remove one; never while an open waits out its delay,
//      an interrupt handler runs, a closed session's event contexts are closed, a session works
//      on its device or an event is raised, waited for or switched.
//   2. a session's event lock (sim_eventTarget): its enabled events, queue, suspended occurrences
//      and handlers; viWaitOnEvent waits on it. Only a close takes it under 1 (to end the events);
//      an event that reaches several sessions finds them under 1, lets 1 go, then takes each
//      session's event lock in turn.
//   3. a session's own lock (sim_session): its settings and its kind's own state; a resource
//      manager's settings and enabled events.
//   4. a device's locks, each a leaf: a VXI device's registers and memory (sim_vxiDevice), a
//      message instrument's link (sim_instrumentLock), a resource's VISA locks (sim_resourceLock),
//      the event contexts' table (sim_contextTable), a motherboard's state (sim_module).
// A call that works on a session looks it up under 1, lets 1 go, and keeps the session alive
// (shared) while it takes 2 to 4: one session's work holds up only the sessions on its device,
// and its event calls no other session at all.
class sim_installation
{
public:
    static sim_installation &instance();

    // Descriptions; a refused one leaves the installation refusing to open anything.
    bool loadText(const std::string &text, const std::string &sourceName, std::string *error);
    bool loadFile(const std::string &path, std::string *error);
    void reset();
    std::string configurationError();

    // VISA
    ViStatus openResourceManager(ViSession *rm);
    ViStatus find(ViSession rm, const char *expression, ViFindList *list, ViUInt32 *count, ViChar *description);
    ViStatus findNext(ViFindList list, ViChar *description);
    // mode: VI_NO_LOCK, VI_EXCLUSIVE_LOCK or VI_SHARED_LOCK, with VI_LOAD_CONFIG or not; a lock
    // that another session holds is waited for up to lockTimeout ms.
    ViStatus open(ViSession rm, const char *name, ViSession *session, ViAccessMode mode = VI_NO_LOCK,
                  ViUInt32 lockTimeout = 0);
    ViStatus close(ViObject object);
    ViStatus getAttribute(ViObject object, ViAttr attribute, void *state);
    ViStatus setAttribute(ViObject object, ViAttr attribute, ViAttrState state);
    ViStatus parseResource(ViSession rm, const char *name, ViUInt16 *interfaceType, ViUInt16 *board,
                           ViChar *resourceClass, ViChar *expandedName, ViChar *alias);
    int openSessionCount();
    // Message reads (writes) now waiting on the resource for an answer (for room in its input
    // buffer), for tests: once counted, a clear or a close from another thread ends the wait.
    enum messageWait_t { waitingRead, waitingWrite };
    int waitingMessageCalls(const std::string &descriptor, messageWait_t direction);

    // Locks on resources, within this process. A lock that another session holds is waited
    // for up to timeout ms under the resource's lock alone; then VI_ERROR_TMO.
    ViStatus lock(ViSession session, ViAccessMode type, ViUInt32 timeout, const char *requestedKey, ViChar *accessKey);
    ViStatus unlock(ViSession session);

    // VISA events: enable, disable, discard; a type the resource does not have answers
    // VI_ERROR_INV_EVENT. Queued occurrences wait for viWaitOnEvent; handlers are called on
    // the library's handler thread with no lock held. The session is looked up under the
    // installation's lock; the work is the event hub's, under the session's event lock.
    ViStatus eventCall(ViSession session, sim_eventHub::action_t action, ViEventType event, ViUInt16 mechanism);
    ViStatus waitOnEvent(ViSession session, ViEventType type, ViUInt32 timeout, ViEventType *outType,
                         ViEvent *outContext);
    ViStatus installHandler(ViSession session, ViEventType type, ViHndlr handler, ViAddr userHandle);
    ViStatus uninstallHandler(ViSession session, ViEventType type, ViHndlr handler, ViAddr userHandle);
    // A service request from the instrument behind the resource, to every session on it; false
    // if no resource has that descriptor.
    bool requestService(const std::string &descriptor);
    // A module drove a VXI backplane trigger line: VI_EVENT_TRIG on the VXI sessions of its backplane.
    void backplaneTriggered(const std::shared_ptr<sim_module> &module, ViInt16 triggerId);
    // Blocks until the handlers of every event raised so far have returned (at most ten seconds).
    void waitForHandlers();

    // Register access to the A16 configuration registers of VXI devices (width in bytes), under
    // the device's lock alone.
    ViStatus registerRead(ViSession session, ViUInt16 space, ViBusAddress offset, int width, ViUInt64 *value);
    ViStatus registerWrite(ViSession session, ViUInt16 space, ViBusAddress offset, int width, ViUInt64 value);
    // A block move (viMoveIn*, viMoveOut*): its range checked whole, then its elements moved with no
    // other session's access between them; element hands out or takes each (see sim_vxiDevice).
    ViStatus registerMove(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize length, int width,
                          bool write, const std::function<void(ViBusSize, ViUInt64 *)> &element);
    ViStatus mapAddress(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize size, ViAddr *address);
    ViStatus unmapAddress(ViSession session);
    // Peek and poke have no status: outside a mapped window a peek reads all ones and a poke is lost.
    void peek(ViSession session, ViAddr address, int width, ViUInt64 *value);
    void poke(ViSession session, ViAddr address, int width, ViUInt64 value);

    // Message-based I/O with the instruments that are not VXI devices. A read waits up to the
    // session's VI_ATTR_TMO_VALUE for an answer, a write as long for room in the instrument's
    // full input buffer, under the instrument's lock only; either ends early, with VI_ERROR_ABORT,
    // when the session is cleared or closed meanwhile. Its settings are those it began with.
    // endOfMessage false: END is held back (a formatted write buffer going out because it is full).
    ViStatus writeMessage(ViSession session, const ViByte *buffer, ViUInt32 count, ViUInt32 *written,
                          bool endOfMessage = true);
    ViStatus readMessage(ViSession session, ViByte *buffer, ViUInt32 count, ViUInt32 *got);
    ViStatus clear(ViSession session);
    // Asynchronous I/O on the library's I/O thread, one job at a time; each ends with
    // VI_EVENT_IO_COMPLETION on its session. viTerminate aborts a job, or all of a session's
    // (jobId VI_NULL): it completes with VI_ERROR_ABORT.
    ViStatus readAsync(ViSession session, ViByte *buffer, ViUInt32 count, ViJobId *jobId);
    ViStatus writeAsync(ViSession session, const ViByte *buffer, ViUInt32 count, ViJobId *jobId);
    ViStatus terminate(ViObject object, ViUInt16 degree, ViJobId jobId);
    // A completion for an operation done at once (VI_SUCCESS_SYNC), such as viMoveAsync.
    void completeAtOnce(ViSession session, const char *operation, ViStatus status, ViJobId *jobId);
    ViStatus readStatusByte(ViSession session, ViUInt16 *status);
    ViStatus assertTrigger(ViSession session, ViUInt16 protocol);
    ViStatus gpibControlRen(ViSession session, ViUInt16 mode);
    // Shared memory: the simulated devices export none.
    ViStatus memoryAllocate(ViSession session, ViBusSize size, ViBusAddress64 *offset);
    ViStatus memoryFree(ViSession session);
    // An operation no simulated resource performs: VI_ERROR_INV_OBJECT or VI_ERROR_NSUP_OPER.
    ViStatus unsupported(ViObject object);

    // The formatted-I/O buffers of an instrument session and its settings now, null (and why in
    // status) for none; messageBased: only of a session that takes viWrite and viRead.
    std::shared_ptr<sim_formattedIo> formattedIo(ViSession session, bool messageBased, ViStatus *status,
                                                 sim_sessionSettings *settings = nullptr);
    // viSetBuf: the buffer sizes are attributes that only it sets.
    ViStatus setBuffer(ViSession session, ViUInt16 mask, ViUInt32 size);

    // The resource an instrument session is open on, and the module it reaches (null if none).
    bool sessionResource(ViSession session, sim_resourceDesc *resource, std::shared_ptr<sim_module> *module);
    // The resource-manager session an instrument session was opened from, 0 if none.
    ViSession parentOf(ViSession session);

    // Common objects
    // A common object for the session on the module, whose blocks then carry the operations fill sets.
    mbCommon_t *bind(ViSession session, const std::shared_ptr<sim_module> &module, bool withHandle,
                     sim_module::operationsFiller_t fill);
    mbHandle_t *driverHandle(ViSession session);
    void unbind(const mbCommon_t *common);
    std::shared_ptr<sim_module> moduleOf(const mbCommon_t *common);

    // Modules by the descriptor of any resource that reaches them.
    std::shared_ptr<sim_module> moduleByDescriptor(const std::string &descriptor);

private:
    sim_installation();

    // The opening steps of every operation on an object: take the lock, find the object
    // and check its kind (VI_ERROR_INV_OBJECT, VI_ERROR_NSUP_OPER), then run the body on it.
    // An operation that takes any kind runs on an event context under the context table's lock.
    // operate runs the body under the installation's lock, for the work on its tables;
    // workOn lets that lock go first and runs it on the object kept alive, for the work the
    // object does under its own locks.
    template <typename Object, typename Body> ViStatus operate(ViObject handle, Body &&body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ViStatus status = VI_SUCCESS;
        if (Object *object = findLocked<Object>(handle, &status))
            return body(*object);
        return onContext<Object>(handle, status, body);
    }
    // An object of the sessions' table, or null with why; an event context is there for no
    // operation of theirs (VI_ERROR_NSUP_OPER).
    template <typename Object> Object *findLocked(ViObject handle, ViStatus *status)
    {
        Object *object = m_objects.find<Object>(handle, status);
        if (!object && *status == VI_ERROR_INV_OBJECT && m_contexts.contains(handle))
            *status = VI_ERROR_NSUP_OPER;
        return object;
    }
    template <typename Object, typename Body> ViStatus workOn(ViObject handle, Body &&body)
    {
        ViStatus status = VI_SUCCESS;
        const std::shared_ptr<Object> object = share<Object>(handle, &status);
        if (object)
            return body(*object);
        return onContext<Object>(handle, status, body);
    }
    // Where the table refused the handle as an event context's (VI_ERROR_NSUP_OPER), an operation
    // that takes any kind runs on the context; any other refusal stands.
    template <typename Object, typename Body>
    ViStatus onContext([[maybe_unused]] ViObject handle, ViStatus status, [[maybe_unused]] Body &body)
    {
        if constexpr (std::is_same<Object, sim_object>::value) {
            if (status == VI_ERROR_NSUP_OPER)
                return m_contexts.use(handle, [&](sim_eventObject *context) {
                    return context ? body(static_cast<sim_object &>(*context)) : VI_ERROR_INV_OBJECT;
                });
        }
        return status;
    }
    // The object shared (it outlives a close while a call works on it), or null with why, as findLocked.
    template <typename Object> std::shared_ptr<Object> share(ViObject handle, ViStatus *status)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::shared_ptr<Object> object = m_objects.share<Object>(handle, status);
        if (!object && *status == VI_ERROR_INV_OBJECT && m_contexts.contains(handle))
            *status = VI_ERROR_NSUP_OPER;
        return object;
    }
    // The same for an operation on a session's resource, which another session's lock refuses
    // with VI_ERROR_RSRC_LOCKED; operateOnResource holds the installation's lock, workOnResource not.
    template <typename Body> ViStatus operateOnResource(ViSession handle, Body &&body);
    template <typename Body> ViStatus workOnResource(ViSession handle, Body &&body);
    // The same on a register-based session (VI_ERROR_NSUP_OPER for another kind, before the lock).
    template <typename Body> ViStatus workOnRegisters(ViSession handle, Body &&body);

    void ensureLoaded();
    // Whether the object's resource has the event type at all.
    static bool hasEvent(const sim_object &object, ViEventType type);
    // The targets of an event that reaches several sessions, kept alive: found under the lock,
    // raised on once it is let go, each under its own event lock.
    using sessions_t = std::vector<std::shared_ptr<sim_session>>;
    template <typename Wanted> sessions_t sessionsLocked(Wanted &&wanted);
    void raiseOnEach(const sessions_t &targets, const sim_eventRecord &record);
    void moduleInterrupted(const std::shared_ptr<sim_module> &module, int group, int line);
    // The VXI sessions a backplane trigger line reaches: on the source's interface, but the source.
    sessions_t backplaneSessionsLocked(int sourceResource, ViObject sourceSession);
    static sim_eventRecord triggerRecord(ViInt16 line);
    ViStatus writeMessageUnless(ViSession session, const ViByte *buffer, ViUInt32 count, ViUInt32 *written,
                                bool endOfMessage, const std::atomic<bool> *aborted);
    // What a message call takes from its look-up: the session (kept alive; it works under the
    // instrument's lock alone) and its settings as the call began.
    struct messageCall_t {
        std::shared_ptr<sim_messageSession> session;
        sim_sessionSettings settings;
    };
    ViStatus beginMessageCall(ViSession session, messageCall_t *call);
    void deliverServiceRequests(sim_instrumentLock &link);
    // A message session's serial poll, clear or trigger: under the instrument's lock, then its
    // service requests delivered under the installation's.
    template <typename Body> ViStatus workOnInstrument(sim_session &session, Body &&body);
    void linkInstruments();
    ViStatus readMessageUnless(ViSession session, ViByte *buffer, ViUInt32 count, ViUInt32 *got,
                               const std::atomic<bool> *aborted);
    using asyncTransfer_t = std::function<ViStatus(const std::atomic<bool> &aborted, ViUInt32 *moved)>;
    ViStatus startJob(ViSession session, const char *operation, void *buffer, asyncTransfer_t transfer, ViJobId *jobId);
    void completeJob(ViSession session, ViJobId job, const char *operation, void *buffer, ViStatus status,
                     ViUInt32 moved);
    bool replace(sim_loadedDescription loaded, std::string *error);
    void install(sim_description description, std::string error);
    void indexResourceNames();
    // m_description.indexOf without walking the resources.
    int indexOfDescriptorLocked(const std::string &descriptor) const;
    // What closed objects leave to be done once the lock is let go: common objects to free,
    // sessions whose event contexts are to be closed.
    struct leftovers_t {
        std::vector<std::unique_ptr<sim_binding>> bindings;
        std::vector<ViSession> contextOwners;
    };
    void closeLocked(ViObject object, leftovers_t *left);
    // What a closed object leaves behind besides its table entry: a session's locks, common
    // objects and event contexts.
    void forgetClosedLocked(sim_object &closed, leftovers_t *left);
    // The objects the closed owner held, closed a batch at a time under the lock.
    void closeOwnedBy(ViObject owner, leftovers_t *left);
    void closeAllLocked(leftovers_t *left);
    void release(leftovers_t left);
    std::shared_ptr<sim_module> moduleOfResourceLocked(int index) const;
    // The resource a name (wanted: the name parsed) reaches, -1 for none; then refusal says why:
    // VI_ERROR_RSRC_NFOUND for a well-formed name, VI_ERROR_INV_RSRC_NAME for any other.
    int indexOfNameLocked(const char *name, const sim_resourceName &wanted, ViStatus *refusal) const;
    // A new session of the kind the resource takes.
    std::unique_ptr<sim_session> openSessionLocked(ViSession rm, int index) const;
    // The instrument session a message goes to or comes from, null (and why in status) for none.
    std::shared_ptr<sim_messageSession> shareMessageSession(ViSession session, ViStatus *status);

    std::mutex m_mutex;
    bool m_loaded = false;
    // Shared with the sessions opened in it, which answer their resource's attributes from it.
    std::shared_ptr<const sim_description> m_description;
    std::map<std::string, int> m_resourceByKey;        // a described name's key -> the first resource with it
    std::map<std::string, int> m_resourceByPrimaryKey; // the same for names without a secondary address
    std::map<std::string, int> m_resourceByDescriptor; // a descriptor's key -> the first resource with it
    std::string m_error;
    unsigned m_generation = 0;
    std::vector<std::shared_ptr<sim_module>> m_modules;         // by resource index; null for non-modules
    std::vector<std::shared_ptr<sim_vxiDevice>> m_vxiDevices;   // by resource index; null but for VXI devices
    std::vector<std::shared_ptr<sim_instrument>> m_instruments; // by resource index; null for VXI devices
    std::vector<std::shared_ptr<sim_instrumentLock>> m_links;   // by resource index; one per instrument
    std::vector<std::shared_ptr<sim_resourceLock>> m_resourceLocks; // by resource index
    sim_objectTable m_objects; // resource managers, sessions, find lists
    sim_contextTable m_contexts;
    sim_eventHub m_events;
    sim_asyncJobs m_jobs;
    std::vector<std::unique_ptr<sim_workerThread>> m_stoppedIoThreads; // of closed sessions, joined by release
    sim_bindingTable m_bindings;
};

#endif

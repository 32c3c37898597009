/*
 * Answers VISA calls for one process-wide simulated installation built from a description. A call
 * finds its object by handle under the installation's mutex; transfers, lock waits and event
 * delivery then work on a shared reference without it, so other calls go on. Methods ending in
 * Locked expect the caller to hold that mutex. Closing has two stages: objects leave the tables
 * under the mutex, and what other threads may still use is gathered as leftovers for release to
 * free afterwards. A new description goes through the same stages.
 */
#include "objects/sim_installation.h"

#include "description/sim_descriptionSource.h"
#include "description/sim_resourceName.h"
#include "events/sim_deadline.h"
#include "family/sim_interrupts.h"
#include "family/sim_journal.h"
#include "family/sim_module.h"
#include "instrument/sim_instrument.h"
#include "objects/sim_findList.h"
#include "objects/sim_messageSession.h"
#include "objects/sim_registerSession.h"
#include "objects/sim_resourceManager.h"
#include "objects/sim_session.h"
#include "objects/sim_socketSession.h"
#include "objects/sim_vxiDevice.h"

#include <chrono>
#include <thread>

namespace {

// The instruments of an installation by resource index: null for VXI devices, and the same one for
// every name that reaches a device (sameModuleAs).
std::vector<std::shared_ptr<sim_instrument>> instrumentsOf(const sim_description &description)
{
    const std::vector<sim_resourceDesc> &resources = description.resources;
    std::vector<std::shared_ptr<sim_instrument>> instruments(resources.size());
    // First pass: a resource that is no VXI device gets an instrument of its own if it has no
    // owner or is its own owner.
    for (size_t i = 0; i < resources.size(); ++i) {
        const int owner = resources[i].moduleOwner;
        if (!resources[i].isVxiDevice() && (owner < 0 || owner == static_cast<int>(i)))
            instruments[i] = std::make_shared<sim_instrument>(description.deviceOf(static_cast<int>(i)).idn,
                                                              resources[i].instrument);
    }
    // A second pass, because an owner may stand later in the list than the names sharing its
    // instrument. With owners 2, -1 and 2 for resources 0, 1 and 2, the first pass builds
    // instruments for 1 and 2, and this one points 0 at the instrument of 2.
    for (size_t i = 0; i < resources.size(); ++i) {
        const int owner = resources[i].moduleOwner;
        if (!resources[i].isVxiDevice() && owner >= 0 && owner != static_cast<int>(i))
            instruments[i] = instruments[static_cast<size_t>(owner)];
    }
    return instruments;
}

} // namespace

// The first caller builds the object, and the language makes other threads that come at the same
// moment wait for it. No description is read here; that is left to ensureLoaded or a load.
sim_installation &sim_installation::instance()
{
    // Never destroyed: sessions may still be closed from other static destructors at exit.
    static sim_installation *installation = new sim_installation;
    return *installation;
}

// The event hub gets two callbacks: one stores a record as an event context and returns its
// handle, the other closes that context. The second goes through close, which takes m_mutex, so it
// must not be called by a thread that already holds that mutex.
sim_installation::sim_installation()
    : m_events([this](ViSession session, const sim_eventRecord &record) { return m_contexts.add(session, record); },
               [this](ViEvent event) { close(event); })
{
    // A module's interrupts reach the VXI sessions on it as VISA events.
    sim_interrupts::instance().setObserver([this](const std::shared_ptr<sim_module> &module, int group, int line) {
        moduleInterrupted(module, group, line);
    });
}

// Returns shared references, so the sessions found stay alive after the caller lets the mutex go,
// even if another thread closes them meanwhile. The wanted test runs with the mutex held and must
// not take it.
template <typename Wanted> sim_installation::sessions_t sim_installation::sessionsLocked(Wanted &&wanted)
{
    sessions_t found;
    for (ViObject handle : m_objects.handlesOf(sim_object::session)) {
        std::shared_ptr<sim_session> session = m_objects.share<sim_session>(handle);
        if (session && wanted(static_cast<const sim_session &>(*session)))
            found.push_back(std::move(session));
    }
    return found;
}

// Runs body with the installation's mutex held, so body may change the tables but must not take
// the mutex again. A session that may not access its resource is refused before body runs.
template <typename Body> ViStatus sim_installation::operateOnResource(ViSession handle, Body &&body)
{
    return operate<sim_session>(
        handle, [&](sim_session &session) { return session.mayAccess() ? body(session) : VI_ERROR_RSRC_LOCKED; });
}

// Makes the same access check as operateOnResource, but body runs without the installation's
// mutex. That lets a body take the mutex for itself, as assertTrigger does, and lets slow work go
// on beside other calls.
template <typename Body> ViStatus sim_installation::workOnResource(ViSession handle, Body &&body)
{
    return workOn<sim_session>(
        handle, [&](sim_session &session) { return session.mayAccess() ? body(session) : VI_ERROR_RSRC_LOCKED; });
}

template <typename Body> ViStatus sim_installation::workOnRegisters(ViSession handle, Body &&body)
{
    return workOn<sim_session>(handle, [&](sim_session &session) {
        sim_registerSession *registers = session.registerBased();
        // Tested before the lock: a session of another kind gets VI_ERROR_NSUP_OPER even while its
        // resource is locked by someone else.
        if (!registers)
            return VI_ERROR_NSUP_OPER;
        return session.mayAccess() ? body(*registers) : VI_ERROR_RSRC_LOCKED;
    });
}

// Loads on first need, with m_mutex held by the caller. A loadText or loadFile that came earlier
// has set m_loaded, so the environment is then not read here and cannot replace what was loaded.
void sim_installation::ensureLoaded()
{
    if (m_loaded)
        return;
    sim_loadedDescription loaded = sim_descriptionSource::fromEnvironment();
    install(std::move(loaded.description), loaded.error);
}

// Rebuilds everything derived from the description, with m_mutex held. The vectors filled here all
// run parallel to the description's resources: one index serves for the module, VXI device, lock,
// instrument and link of a resource. After a failed load the description is empty, so the vectors
// are empty too and name look-ups find nothing; the error text is kept for openResourceManager.
void sim_installation::install(sim_description description, std::string error)
{
    m_loaded = true;
    // An open that is waiting out its delay compares this number afterwards, and gives up if its
    // index belongs to an earlier installation.
    ++m_generation;
    m_error = std::move(error);
    // A new object rather than a change in place: whoever still holds the old pointer can go on
    // reading the old description.
    m_description =
        std::make_shared<const sim_description>(m_error.empty() ? std::move(description) : sim_description());
    const sim_description &installed = *m_description;
    const size_t count = installed.resources.size();
    m_modules.assign(count, nullptr);
    m_vxiDevices.assign(count, nullptr);
    m_resourceLocks.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        const sim_resourceDesc &resource = installed.resources[i];
        const int index = static_cast<int>(i);
        // Only the owner's entry holds the module; the other resources reach it through
        // moduleOwner. If resources 1 and 2 both have owner 2, m_modules[2] is set and
        // m_modules[1] stays null.
        if (resource.module && resource.moduleOwner == index)
            m_modules[i] = std::make_shared<sim_module>(resource.descriptor, *resource.module);
        if (resource.isVxiDevice())
            m_vxiDevices[i] = std::make_shared<sim_vxiDevice>(installed.deviceOf(index), installed.moduleOf(index));
        m_resourceLocks[i] = std::make_shared<sim_resourceLock>();
    }
    // Must come before linkInstruments, which groups resources by these pointers.
    m_instruments = instrumentsOf(installed);
    linkInstruments();
    indexResourceNames();
}

// One link (lock and waits) per instrument, shared by the resources that reach the same one.
void sim_installation::linkInstruments()
{
    std::map<const sim_instrument *, std::shared_ptr<sim_instrumentLock>> byInstrument;
    m_links.assign(m_instruments.size(), nullptr);
    for (size_t i = 0; i < m_instruments.size(); ++i) {
        std::shared_ptr<sim_instrumentLock> &link = byInstrument[m_instruments[i].get()];
        // VXI devices have no instrument and so meet under the map's null key. The second test
        // gives each of them a fresh link, where the first alone would join unrelated devices.
        if (!link || !m_instruments[i])
            link = std::make_shared<sim_instrumentLock>();
        m_links[i] = link;
    }
}

bool sim_installation::loadText(const std::string &text, const std::string &sourceName, std::string *error)
{
    return replace(sim_descriptionSource::fromText(text, sourceName), error);
}

bool sim_installation::loadFile(const std::string &path, std::string *error)
{
    return replace(sim_descriptionSource::fromFile(path), error);
}

// Reads the environment again even if it was read before. The outcome is not returned; an error
// shows in configurationError and in the next openResourceManager.
void sim_installation::reset()
{
    replace(sim_descriptionSource::fromEnvironment(), nullptr);
}

// Every way to a new installation: close everything, install, free the common objects once
// no interrupt holds them, drop pending interrupts, clear the journal.
bool sim_installation::replace(sim_loadedDescription loaded, std::string *error)
{
    leftovers_t left;
    {
        // Closing and installing share one hold of the mutex, so no call can open a session on the
        // old description between the two.
        std::lock_guard<std::mutex> lock(m_mutex);
        closeAllLocked(&left);
        install(std::move(loaded.description), loaded.error);
    }
    // Only after the mutex is let go: release waits for interrupts being delivered, and
    // moduleInterrupted needs the mutex to finish.
    release(std::move(left));
    sim_interrupts::instance().drain();
    sim_journal::instance().clear();
    // install was given a copy of the error text, so it can still be handed on here.
    if (error)
        *error = loaded.error;
    return loaded.error.empty();
}

std::string sim_installation::configurationError()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return m_error;
}

ViStatus sim_installation::openResourceManager(ViSession *rm)
{
    if (!rm)
        return VI_ERROR_INV_PARAMETER;
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    *rm = 0;
    // A description that could not be loaded stops the client at this point: without a resource
    // manager it can open no session. *rm is already 0 by then.
    if (!m_error.empty())
        return KX4700_ERROR_CONFIGURATION;
    *rm = m_objects.add(std::make_unique<sim_resourceManager>());
    return VI_SUCCESS;
}

ViStatus sim_installation::find(ViSession rm, const char *expression, ViFindList *list, ViUInt32 *count,
                                ViChar *description)
{
    // The outputs are emptied before the look-up, so any refusal leaves a zero list, a count of 0
    // and an empty text. Each of the three may be null.
    if (list)
        *list = 0;
    if (count)
        *count = 0;
    if (description)
        description[0] = '\0';
    return operate<sim_resourceManager>(rm, [&](sim_resourceManager &manager) {
        std::vector<std::string> found;
        const ViStatus searched = manager.find(*m_description, expression, &found);
        if (searched != VI_SUCCESS)
            return searched;
        if (count)
            *count = static_cast<ViUInt32>(found.size());
        // Copied before the matches are moved into the find list below. Taking the front needs at
        // least one match, which is what VI_SUCCESS from the search has to stand for.
        if (description)
            sim_attributes::copyText(found.front(), description);
        // The list becomes a child of the resource manager and is closed with it. A caller that
        // passes no list pointer gets the count and first match, and leaves nothing to close.
        if (list)
            *list = m_objects.add(std::make_unique<sim_findList>(rm, std::move(found)));
        return VI_SUCCESS;
    });
}

// find has already handed out the first match, so the list starts at the second. With three
// matches, two calls here succeed and the third answers VI_ERROR_RSRC_NFOUND, leaving the
// description buffer untouched.
ViStatus sim_installation::findNext(ViFindList list, ViChar *description)
{
    return operate<sim_findList>(list, [&](sim_findList &found) {
        std::string next;
        if (!found.takeNext(&next))
            return VI_ERROR_RSRC_NFOUND;
        if (description)
            sim_attributes::copyText(next, description);
        return VI_SUCCESS;
    });
}

// Waits out the resource's open delay without the lock, so that opens from
// several threads overlap as they do on a network.
ViStatus sim_installation::open(ViSession rm, const char *name, ViSession *session, ViAccessMode mode,
                                ViUInt32 lockTimeout)
{
    if (!session)
        return VI_ERROR_INV_PARAMETER;
    *session = 0;
    if (!name)
        return VI_ERROR_INV_RSRC_NAME;
    const ViAccessMode lockType = mode & (VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK);
    // Refuses any bit outside the three known ones, and both lock types at once. With the standard
    // values 1 (exclusive), 2 (shared) and 4 (load config), mode 5 passes with lock type 1, while
    // modes 3 and 8 are refused.
    if ((mode & ~ViAccessMode(VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK | VI_LOAD_CONFIG)) ||
        lockType == (VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK))
        return VI_ERROR_INV_ACC_MODE;
    int index = -1;
    int delayMs = 0;
    unsigned generation = 0;
    // Parsed before the lock: many threads open at once, and parsing is the dearest part.
    const sim_resourceName wanted = sim_resourceName::parse(name);
    {
        // The first hold of the mutex only turns the name into an index and notes the delay and
        // generation. No reference into the tables is kept across the sleep, as they may be
        // rebuilt meanwhile.
        std::lock_guard<std::mutex> lock(m_mutex);
        ViStatus refusal = VI_SUCCESS;
        if (!findLocked<sim_resourceManager>(rm, &refusal))
            return refusal;
        index = indexOfNameLocked(name, wanted, &refusal);
        if (index < 0)
            return refusal;
        delayMs = m_description->resources[static_cast<size_t>(index)].openDelayMs;
        generation = m_generation;
    }
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    std::unique_lock<std::mutex> lock(m_mutex);
    // The resource manager may have been closed, or the installation replaced, meanwhile.
    if (generation != m_generation || !m_objects.find<sim_resourceManager>(rm))
        return VI_ERROR_INV_OBJECT;
    // The index is good again here only because the generation was found unchanged under this same
    // hold of the mutex.
    const sim_resourceDesc &resource = m_description->resources[static_cast<size_t>(index)];
    if (resource.busy)
        return VI_ERROR_RSRC_BUSY;
    const std::shared_ptr<sim_module> module = moduleOfResourceLocked(index);
    // A negative fault refuses the open before a session exists. A fault of zero or above lets it
    // go on and becomes the call's result at the end, so a warning reaches the caller along with a
    // working session.
    const ViStatus fault = module ? module->fault("viOpen") : VI_SUCCESS;
    if (fault < 0)
        return fault;
    // The session enters the table first, since that gives it its handle; the resource lock and
    // the service request wiring follow while the mutex is still held, before any other call can
    // find the session.
    const ViSession handle = m_objects.add(openSessionLocked(rm, index));
    sim_session *opened = m_objects.find<sim_session>(handle);
    opened->resourceLock().opened(handle);
    if (sim_messageSession *messageBased = opened->messageBased())
        messageBased->wireServiceRequests();
    // lock and close below both take this mutex, so it has to be let go first.
    lock.unlock();
    if (lockType != VI_NO_LOCK) {
        // The lock on open is the one viLock takes; a resource another session keeps locked is refused.
        const ViStatus locked = this->lock(handle, lockType, lockTimeout, nullptr, nullptr);
        // The session was already in the table, so a refused lock has to close it again; *session
        // is still 0. A timeout comes back as VI_ERROR_RSRC_LOCKED, other errors unchanged.
        if (locked < VI_SUCCESS) {
            close(handle);
            return locked == VI_ERROR_TMO ? VI_ERROR_RSRC_LOCKED : locked;
        }
    }
    *session = handle;
    return fault;
}

// A register-based session on a VXI device, a socket session on a TCPIP SOCKET, a message-based
// one on any other instrument.
std::unique_ptr<sim_session> sim_installation::openSessionLocked(ViSession rm, int index) const
{
    const auto at = static_cast<size_t>(index);
    // Tested first because a VXI device has a null entry in m_instruments, which the two session
    // kinds below are given.
    if (m_vxiDevices[at])
        return std::make_unique<sim_registerSession>(rm, index, m_description, m_resourceLocks[at], m_vxiDevices[at]);
    if (m_description->resources[at].socket)
        return std::make_unique<sim_socketSession>(rm, index, m_description, m_resourceLocks[at], m_instruments[at],
                                                   m_links[at]);
    return std::make_unique<sim_messageSession>(rm, index, m_description, m_resourceLocks[at], m_instruments[at],
                                                m_links[at]);
}

// Closes an object and all it owns in one hold of the mutex, children by recursion. A handle that
// is already gone ends the call quietly. close itself uses closeOwnedBy instead, which lets other
// calls in between batches.
void sim_installation::closeLocked(ViObject object, leftovers_t *left)
{
    // The reference keeps the object alive for forgetClosedLocked, though the table no longer has
    // it.
    const std::shared_ptr<sim_object> closed = m_objects.remove(object);
    if (!closed)
        return;
    // A resource manager takes its sessions and find lists along.
    for (ViObject child : m_objects.childrenOf(object))
        closeLocked(child, left);
    forgetClosedLocked(*closed, left);
}

// The part of a close that needs the mutex. For a session it cuts off events, bindings and jobs,
// and puts what must not be freed yet into left or m_stoppedIoThreads for release. Objects of
// other kinds need nothing more than their removal from the table.
void sim_installation::forgetClosedLocked(sim_object &closed, leftovers_t *left)
{
    if (closed.kind() == sim_object::session) {
        std::vector<std::unique_ptr<sim_binding>> *freed = &left->bindings;
        // From here on no event reaches the session and a wait on it ends.
        if (sim_eventHub::close(static_cast<sim_session &>(closed)))
            left->contextOwners.push_back(closed.handle());
        m_bindings.sessionClosed(closed.handle(), freed);
        // The thread is only set aside here: its last job ends in completeJob, which takes the
        // mutex held now, so waiting for it on the spot would hang.
        if (std::unique_ptr<sim_workerThread> thread = m_jobs.sessionClosed(closed.handle()))
            m_stoppedIoThreads.push_back(std::move(thread));
        static_cast<sim_session &>(closed).closed();
    }
}

void sim_installation::closeOwnedBy(ViObject owner, leftovers_t *left)
{
    // Between batches every other call gets the table, however much the owner held: the
    // thread pauses with the lock let go, as a lock taken again at once starves its waiters.
    const size_t batch = 128;
    // A stack of owners whose children are still to be closed. An owner of 300 childless sessions
    // gives batches of 128, 128 and 44, then an empty one that pops it and ends the loop.
    std::vector<ViObject> owners{owner};
    for (bool first = true; !owners.empty(); first = false) {
        if (!first)
            std::this_thread::sleep_for(std::chrono::microseconds(1));
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::vector<std::shared_ptr<sim_object>> closed = m_objects.removeChildren(owners.back(), batch);
        if (closed.empty())
            owners.pop_back();
        for (const std::shared_ptr<sim_object> &child : closed) {
            forgetClosedLocked(*child, left);
            // The child has left the table, but its own children are still found by its handle. It
            // goes on top of the stack, so they are closed before the rest of its parent's.
            if (m_objects.hasChildren(child->handle()))
                owners.push_back(child->handle());
        }
    }
}

void sim_installation::closeAllLocked(leftovers_t *left)
{
    // Asked anew each round, since closeLocked takes a whole family out of the table and any
    // handle noted earlier could be gone.
    while (m_objects.any() != VI_NULL)
        closeLocked(m_objects.any(), left);
    // No session is left, so the contexts can go all at once, and the owners noted on the way need
    // no separate pass in release. The context table's mutex is taken inside the installation's
    // here; taking them in the opposite order elsewhere could deadlock.
    m_contexts.clear();
    left->contextOwners.clear();
}

// An interrupt being delivered may still hold a common object that is going away; a closed
// session's I/O thread ends once its job has seen the close, which needs the lock. The event
// contexts of the closed sessions go without that lock, however many there are.
void sim_installation::release(leftovers_t left)
{
    for (ViSession owner : left.contextOwners)
        m_contexts.closeAllOf(owner);
    // The bindings die together with left, so the wait for interrupts in delivery has to come
    // before the end of this function.
    if (!left.bindings.empty())
        sim_interrupts::instance().waitIdle();
    // Declared outside the block so that the threads are destroyed after the mutex is let go. The
    // swap takes all that are waiting, including those set aside by a close in another thread;
    // that one then finds the list empty.
    std::vector<std::unique_ptr<sim_workerThread>> stopped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stopped.swap(m_stoppedIoThreads);
    }
}

ViStatus sim_installation::close(ViObject object)
{
    if (object == VI_NULL)
        return VI_WARN_NULL_OBJECT;
    leftovers_t left;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The parent goes first. From here on a second close of the handle fails, and an open or
        // find on a closed resource manager is refused, so no new child can appear while
        // closeOwnedBy works through the old ones.
        const std::shared_ptr<sim_object> closed = m_objects.remove(object);
        // An event context is closed in its own table.
        if (!closed)
            return m_contexts.close(object) ? VI_SUCCESS : VI_ERROR_INV_OBJECT;
        forgetClosedLocked(*closed, &left);
    }
    closeOwnedBy(object, &left);
    release(std::move(left));
    return VI_SUCCESS;
}

int sim_installation::openSessionCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.sessionCount();
}

// Each object answers under its own lock; the installation's is held only to find it.
ViStatus sim_installation::getAttribute(ViObject object, ViAttr attribute, void *state)
{
    // An unknown handle is reported before a null buffer, and that before an unsupported
    // attribute. The value is fetched into a local first, so an unsupported attribute leaves the
    // caller's buffer untouched.
    return workOn<sim_object>(object, [&](sim_object &found) {
        if (!state)
            return VI_ERROR_USER_BUF;
        sim_attributeValue value;
        return found.attributeValue(attribute, &value) ? sim_attributes::store(attribute, value, state)
                                                       : VI_ERROR_NSUP_ATTR;
    });
}

ViStatus sim_installation::setAttribute(ViObject object, ViAttr attribute, ViAttrState state)
{
    return workOn<sim_object>(object, [&](sim_object &found) { return found.setAttribute(attribute, state); });
}

// Names are compared in their expanded form ("VXI::16" is "VXI0::16::INSTR"). A GPIB device
// described without a secondary address answers at any secondary address, as a device without
// extended addressing does on the bus.
int sim_installation::indexOfNameLocked(const char *name, const sim_resourceName &wanted, ViStatus *refusal) const
{
    // A name that does not parse may still be an alias, so it is looked up as plain text, and only
    // a miss makes the syntax the error. A well-formed name that is not there gets
    // VI_ERROR_RSRC_NFOUND instead. The refusal is written only when -1 is returned.
    if (!wanted.isValid()) {
        const int asWritten = indexOfDescriptorLocked(name);
        if (asWritten < 0)
            *refusal = VI_ERROR_INV_RSRC_NAME;
        return asWritten;
    }
    const auto exact = m_resourceByKey.find(wanted.key());
    if (exact != m_resourceByKey.end())
        return exact->second;
    // Tried after the exact key, so a device described with that very secondary address wins.
    // GPIB0::5::3::INSTR finds a resource described as GPIB0::5::INSTR here, but not one described
    // as GPIB0::5::2::INSTR, which is not in this map.
    const auto primary = m_resourceByPrimaryKey.find(wanted.primaryKey());
    if (primary != m_resourceByPrimaryKey.end())
        return primary->second;
    *refusal = VI_ERROR_RSRC_NFOUND;
    return -1;
}

int sim_installation::indexOfDescriptorLocked(const std::string &descriptor) const
{
    const auto found = m_resourceByDescriptor.find(sim_description::descriptorKey(descriptor));
    return found == m_resourceByDescriptor.end() ? -1 : found->second;
}

// Every open and parse looks a name up: the described names are parsed once, here.
void sim_installation::indexResourceNames()
{
    // Emptied first because this runs again for each new description, and an index left from the
    // old one would point at the wrong resource or past the end.
    m_resourceByKey.clear();
    m_resourceByPrimaryKey.clear();
    m_resourceByDescriptor.clear();
    for (size_t i = 0; i < m_description->resources.size(); ++i) {
        const sim_resourceName described = sim_resourceName::parse(m_description->resources[i].descriptor);
        const int index = static_cast<int>(i);
        m_resourceByDescriptor.emplace(sim_description::descriptorKey(m_description->resources[i].descriptor), index);
        // An alias is no resource name, so it is found as a name of its own kind is.
        if (!m_description->resources[i].alias.empty())
            m_resourceByDescriptor.emplace(sim_description::descriptorKey(m_description->resources[i].alias), index);
        m_resourceByKey.emplace(described.key(), index);
        // A name with no secondary address is also found by a name that gives one.
        if (described.key() == described.primaryKey())
            m_resourceByPrimaryKey.emplace(described.key(), index);
    }
}

ViStatus sim_installation::parseResource(ViSession rm, const char *name, ViUInt16 *interfaceType, ViUInt16 *board,
                                         ViChar *resourceClass, ViChar *expandedName, ViChar *alias)
{
    if (!name)
        return VI_ERROR_INV_RSRC_NAME;
    // By the syntax alone: a well-formed name parses whether or not the installation has it.
    const sim_resourceName parsed = sim_resourceName::parse(name);
    std::lock_guard<std::mutex> lock(m_mutex);
    ViStatus refusal = VI_SUCCESS;
    if (!findLocked<sim_resourceManager>(rm, &refusal))
        return refusal;
    // The refusal is not passed on from here: for a well-formed name, -1 only means that the
    // installation lacks it, and the answer is then built from the parsed name alone.
    const int index = indexOfNameLocked(name, parsed, &refusal);
    if (!parsed.isValid() && index < 0)
        return VI_ERROR_INV_RSRC_NAME;
    const sim_resourceDesc *resource = index >= 0 ? &m_description->resources[static_cast<size_t>(index)] : nullptr;
    const sim_resourceName described = resource ? sim_resourceName::parse(resource->descriptor) : parsed;
    // A present resource is expanded as the installation lists it; a name reaching it only through
    // a secondary address it ignores keeps that address.
    const bool asDescribed = resource && (!parsed.isValid() || described.key() == parsed.key());
    // With GPIB0::5::INSTR described, the name GPIB0::5::3::INSTR reaches it through its primary
    // key, but the full keys differ, so the parsed name is shown. GPIB0::5 has the same full key
    // and is shown as the description writes it.
    const sim_resourceName &shown = asDescribed ? described : parsed;
    // If shown is not a valid name, resource cannot be null: without a resource the parsed name
    // had to be valid to get this far, and it is the one shown. That is why resource is used
    // unchecked.
    if (interfaceType)
        *interfaceType = shown.isValid() ? shown.interfaceType() : resource->interfaceType;
    if (board)
        *board = shown.isValid() ? shown.board() : 0;
    if (resourceClass)
        sim_attributes::copyText(shown.isValid() ? shown.resourceClass() : std::string("INSTR"), resourceClass);
    if (expandedName)
        sim_attributes::copyText(asDescribed ? resource->descriptor : parsed.canonical(), expandedName);
    if (alias)
        sim_attributes::copyText(resource ? resource->alias : std::string(), alias);
    return VI_SUCCESS;
}

// The session is looked up under the installation's lock; its events change under its own.
ViStatus sim_installation::eventCall(ViSession session, sim_eventHub::action_t action, ViEventType event,
                                     ViUInt16 mechanism)
{
    return workOn<sim_object>(session, [&](sim_object &open) {
        // Stops objects that have no events before the cast further down, which takes whatever is
        // no session for a resource manager. A new kind of object that switches events needs a
        // branch of its own.
        if (!open.switchesEvents())
            return VI_ERROR_NSUP_OPER;
        // Refuses only a known event that this kind of object does not have. A type that isKnown
        // does not recognise is passed on, and the code that changes the switch answers for it.
        if (event != VI_ALL_ENABLED_EVENTS && sim_eventSwitch::isKnown(event) && !hasEvent(open, event))
            return VI_ERROR_INV_EVENT;
        if (open.kind() == sim_object::session)
            return m_events.change(static_cast<sim_session &>(open), action, event, mechanism);
        return static_cast<sim_resourceManager &>(open).changeEvents(
            [&](sim_eventSwitch &events) { return sim_eventHub::changeSwitch(events, action, event, mechanism); });
    });
}

ViStatus sim_installation::registerRead(ViSession session, ViUInt16 space, ViBusAddress offset, int width,
                                        ViUInt64 *value)
{
    // Checked before the session is looked up, so a null buffer is reported even for a handle that
    // is not valid.
    if (!value)
        return VI_ERROR_USER_BUF;
    return workOnRegisters(session,
                           [&](sim_registerSession &open) { return open.access(space, offset, width, value, false); });
}

ViStatus sim_installation::registerWrite(ViSession session, ViUInt16 space, ViBusAddress offset, int width,
                                         ViUInt64 value)
{
    // Reads and writes share one access routine, told apart by the last argument. It works through
    // a pointer, so a write lends it the address of this call's own copy of the value.
    return workOnRegisters(session,
                           [&](sim_registerSession &open) { return open.access(space, offset, width, &value, true); });
}

ViStatus sim_installation::registerMove(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize length,
                                        int width, bool write,
                                        const std::function<void(ViBusSize, ViUInt64 *)> &element)
{
    return workOnRegisters(session, [&](sim_registerSession &open) {
        // VI_ATTR_SRC_INCREMENT (VI_ATTR_DEST_INCREMENT) 0 moves every element through one register.
        const sim_sessionSettings settings = open.settingsNow();
        // Only the increment on the device's side counts, the destination for a write and the
        // source for a read; the caller's side is reached through the element callback.
        const ViInt32 increment = write ? settings.destinationIncrement : settings.sourceIncrement;
        // Any increment other than 0 counts as one element. With width 4 the accesses go to
        // offset, offset + 4 and offset + 8; with increment 0 they all go to offset.
        const ViBusAddress step = increment == 0 ? 0 : static_cast<ViBusAddress>(width);
        return open.move(space, offset, length, step, width, write, element);
    });
}

ViStatus sim_installation::mapAddress(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize size,
                                      ViAddr *address)
{
    if (!address)
        return VI_ERROR_INV_PARAMETER;
    return workOnRegisters(session, [&](sim_registerSession &open) { return open.map(space, offset, size, address); });
}

ViStatus sim_installation::unmapAddress(ViSession session)
{
    return workOnRegisters(session, [](sim_registerSession &open) { return open.unmap(); });
}

void sim_installation::peek(ViSession session, ViAddr address, int width, ViUInt64 *value)
{
    if (!value)
        return;
    // The body reports success whatever the access did, so the status tells only whether the
    // session was found, is register-based and may access its resource.
    const ViStatus status = workOnRegisters(session, [&](sim_registerSession &open) {
        open.peek(address, width, value);
        return VI_SUCCESS;
    });
    // A peek has no status to return, so a refused one reads as all ones in the width asked for.
    // Width 2 shifts by 64 - 16 = 48 and leaves 0xFFFF; width 8 shifts by 0. The width must be 1
    // to 8, as a shift by 64 is undefined.
    if (status != VI_SUCCESS)
        *value = ~ViUInt64(0) >> (64 - 8 * width);
}

// A VISA poke returns nothing, so a write refused by the look-up or by another session's lock is
// dropped without a report.
void sim_installation::poke(ViSession session, ViAddr address, int width, ViUInt64 value)
{
    workOnRegisters(session, [&](sim_registerSession &open) {
        open.poke(address, width, value);
        return VI_SUCCESS;
    });
}

std::shared_ptr<sim_messageSession> sim_installation::shareMessageSession(ViSession session, ViStatus *status)
{
    const std::shared_ptr<sim_session> found = share<sim_session>(session, status);
    if (!found)
        return nullptr;
    sim_messageSession *open = found->messageBased();
    if (!open) {
        *status = VI_ERROR_NSUP_OPER; // VXI devices here are register-based
        return nullptr;
    }
    if (!open->mayAccess()) {
        *status = VI_ERROR_RSRC_LOCKED;
        return nullptr;
    }
    // Points at the message-based part but shares ownership of the whole session, so a transfer
    // can finish on it even if the session is closed in another thread meanwhile.
    return std::shared_ptr<sim_messageSession>(found, open);
}

// The start shared by reads and writes. The settings are taken once, so a change made by another
// thread during the transfer does not reach it. Callers test call->session, which is null when the
// call is refused, and return the status only then.
ViStatus sim_installation::beginMessageCall(ViSession session, messageCall_t *call)
{
    ViStatus status = VI_SUCCESS;
    call->session = shareMessageSession(session, &status);
    if (call->session)
        call->settings = call->session->settingsNow();
    return status;
}

// The service requests the instruments raised during a call, now as events.
void sim_installation::deliverServiceRequests(sim_instrumentLock &link)
{
    std::vector<ViSession> requesting;
    {
        std::lock_guard<std::mutex> linkLock(link.mutex);
        requesting = link.takeServiceRequests();
    }
    if (requesting.empty())
        return;
    sessions_t targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A session closed since its request was noted is no longer in the table and is passed
        // over.
        for (ViSession handle : requesting)
            if (std::shared_ptr<sim_session> open = m_objects.share<sim_session>(handle))
                targets.push_back(std::move(open));
    }
    sim_eventRecord record;
    record.type = VI_EVENT_SERVICE_REQ;
    raiseOnEach(targets, record);
}

void sim_installation::raiseOnEach(const sessions_t &targets, const sim_eventRecord &record)
{
    for (const std::shared_ptr<sim_session> &target : targets)
        m_events.raise(*target, record);
}

ViStatus sim_installation::writeMessage(ViSession session, const ViByte *buffer, ViUInt32 count, ViUInt32 *written,
                                        bool endOfMessage)
{
    return writeMessageUnless(session, buffer, count, written, endOfMessage, nullptr);
}

// A write that an abort flag (set by viTerminate) may end as well. A full input buffer is
// waited on as a read waits for an answer: reads, clears and closes wake it.
ViStatus sim_installation::writeMessageUnless(ViSession session, const ViByte *buffer, ViUInt32 count,
                                              ViUInt32 *written, bool endOfMessage, const std::atomic<bool> *aborted)
{
    if (written)
        *written = 0;
    messageCall_t call;
    const ViStatus status = beginMessageCall(session, &call);
    if (!call.session)
        return status;
    const ViStatus wrote = call.session->write(buffer, count, endOfMessage, call.settings, aborted, written);
    // Done on the calling thread whatever the result of the write. The call's shared session keeps
    // the link alive until then, even if the installation was replaced during the transfer.
    deliverServiceRequests(*call.session->instrumentLock());
    return wrote;
}

// Counts by resource index as well as by link, because several resources may share one link. The
// shared pointer keeps the link alive if the installation is replaced between the two locks. An
// unknown descriptor counts as 0.
int sim_installation::waitingMessageCalls(const std::string &descriptor, messageWait_t direction)
{
    std::shared_ptr<sim_instrumentLock> link;
    int index = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensureLoaded();
        index = m_description->indexOf(descriptor);
        if (index < 0 || !m_links[static_cast<size_t>(index)])
            return 0;
        link = m_links[static_cast<size_t>(index)];
    }
    std::lock_guard<std::mutex> lock(link->mutex);
    return link->waiting(index, direction == waitingRead ? sim_instrumentLock::reading : sim_instrumentLock::writing);
}

std::shared_ptr<sim_formattedIo> sim_installation::formattedIo(ViSession session, bool messageBased, ViStatus *status,
                                                               sim_sessionSettings *settings)
{
    // A message-based request also checks that the session may access its resource; the other
    // look-up only needs the handle to be a session.
    const std::shared_ptr<sim_session> open =
        messageBased ? shareMessageSession(session, status) : share<sim_session>(session, status);
    if (open && settings)
        *settings = open->settingsNow();
    // The caller becomes a co-owner of the formatted I/O state and may go on using it after the
    // session is closed.
    return open ? open->formatted : nullptr;
}

ViStatus sim_installation::setBuffer(ViSession session, ViUInt16 mask, ViUInt32 size)
{
    ViStatus status = VI_SUCCESS;
    const std::shared_ptr<sim_messageSession> open = shareMessageSession(session, &status);
    if (!open)
        return status;
    const bool serial = open->interfaceType() == VI_INTF_ASRL;
    // Calls already running keep the settings they took when they began, so a new buffer size
    // counts from the next call.
    return open->changeSettings(
        [&](sim_sessionSettings &settings) { return sim_formattedIo::setBuffer(&settings, mask, size, serial); });
}

ViStatus sim_installation::readMessage(ViSession session, ViByte *buffer, ViUInt32 count, ViUInt32 *got)
{
    return readMessageUnless(session, buffer, count, got, nullptr);
}

// A read that an abort flag (set by viTerminate) may end as well.
ViStatus sim_installation::readMessageUnless(ViSession session, ViByte *buffer, ViUInt32 count, ViUInt32 *got,
                                             const std::atomic<bool> *aborted)
{
    if (got)
        *got = 0;
    messageCall_t call;
    const ViStatus status = beginMessageCall(session, &call);
    if (!call.session)
        return status;
    const ViStatus read = call.session->read(buffer, count, call.settings, aborted, got);
    deliverServiceRequests(*call.session->instrumentLock());
    return read;
}

// Runs an operation that may make the instrument request service, then delivers those requests. It
// needs the installation's mutex free, so it belongs inside workOnResource and not
// operateOnResource. A register-based session has no instrument link and just gets its result.
template <typename Body> ViStatus sim_installation::workOnInstrument(sim_session &session, Body &&body)
{
    const ViStatus status = body();
    if (sim_messageSession *messageBased = session.messageBased())
        deliverServiceRequests(*messageBased->instrumentLock());
    return status;
}

ViStatus sim_installation::clear(ViSession session)
{
    return workOnResource(
        session, [this](sim_session &open) { return workOnInstrument(open, [&open] { return open.clear(); }); });
}

ViStatus sim_installation::readStatusByte(ViSession session, ViUInt16 *status)
{
    if (!status)
        return VI_ERROR_USER_BUF;
    return workOnResource(session, [this, status](sim_session &open) {
        return workOnInstrument(open, [&open, status] { return open.readStatusByte(status); });
    });
}

// A message instrument is triggered as a 488.2 device is, whichever way its interface
// carries it (GPIB's GET, a network device_trigger, a USB TRIGGER message, "*TRG" on a
// serial line): it takes a *TRG command. A VXI device is triggered on the backplane line
// VI_ATTR_TRIG_ID names; a software trigger needs a message-based device, which the
// simulated VXI devices are not.
ViStatus sim_installation::assertTrigger(ViSession session, ViUInt16 protocol)
{
    return workOnResource(session, [this, protocol](sim_session &open) {
        if (sim_messageSession *messageBased = open.messageBased())
            return workOnInstrument(open, [messageBased, protocol] { return messageBased->trigger(protocol); });
        // The backplane line reaches every other VXI session on the interface.
        if (protocol != VI_TRIG_PROT_DEFAULT && protocol != VI_TRIG_PROT_ON && protocol != VI_TRIG_PROT_OFF &&
            protocol != VI_TRIG_PROT_SYNC)
            return VI_ERROR_INV_PROT;
        const ViInt16 line = open.settingsNow().triggerId;
        if (line == VI_TRIG_SW)
            return VI_ERROR_NSUP_OPER;
        sessions_t targets;
        {
            // The mutex is held only to collect the sessions, and is free again when the events
            // are raised.
            std::lock_guard<std::mutex> lock(m_mutex);
            targets = backplaneSessionsLocked(open.resource, open.handle());
        }
        raiseOnEach(targets, triggerRecord(line));
        return VI_SUCCESS;
    });
}

// A trigger line of the backplane fires: every VXI session on the same interface but the
// one that drove it receives VI_EVENT_TRIG with the line.
sim_installation::sessions_t sim_installation::backplaneSessionsLocked(int sourceResource, ViObject sourceSession)
{
    // Sessions are on the same interface if their descriptors have the same board number: a
    // trigger from VXI0::16 reaches a session on VXI0::24 but not one on VXI1::24. A sourceSession
    // of VI_NULL leaves nobody out, as no open session has that handle.
    const ViUInt16 board =
        sim_resourceName::parse(m_description->resources[static_cast<size_t>(sourceResource)].descriptor).board();
    return sessionsLocked([&](const sim_session &session) {
        const sim_resourceDesc &resource = m_description->resources[static_cast<size_t>(session.resource)];
        return session.handle() != sourceSession && resource.isVxiDevice() &&
               sim_resourceName::parse(resource.descriptor).board() == board;
    });
}

sim_eventRecord sim_installation::triggerRecord(ViInt16 line)
{
    sim_eventRecord record;
    record.type = VI_EVENT_TRIG;
    record.attributes[VI_ATTR_RECV_TRIG_ID].number = line;
    return record;
}

void sim_installation::backplaneTriggered(const std::shared_ptr<sim_module> &module, ViInt16 triggerId)
{
    sessions_t targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < m_description->resources.size(); ++i)
            if (m_description->resources[i].isVxiDevice() && moduleOfResourceLocked(static_cast<int>(i)) == module) {
                // One resource that reaches the module is enough, since only its board number is
                // used. No session drove the line, so those on the module itself receive the event
                // too. If no resource matches, the targets stay empty and nothing is raised.
                targets = backplaneSessionsLocked(static_cast<int>(i), VI_NULL);
                break;
            }
    }
    raiseOnEach(targets, triggerRecord(triggerId));
}

ViStatus sim_installation::gpibControlRen(ViSession session, ViUInt16 mode)
{
    return workOnResource(session, [mode](sim_session &open) { return open.controlRemoteEnable(mode); });
}

ViStatus sim_installation::memoryAllocate(ViSession session, ViBusSize size, ViBusAddress64 *offset)
{
    if (!offset)
        return VI_ERROR_USER_BUF;
    return workOnResource(session, [size](sim_session &open) { return open.memoryAllocate(size); });
}

ViStatus sim_installation::memoryFree(ViSession session)
{
    return workOnResource(session, [](sim_session &open) { return open.memoryFree(); });
}

// The wait for a lock another session holds is the resource's own: it holds up no other call.
ViStatus sim_installation::lock(ViSession session, ViAccessMode type, ViUInt32 timeout, const char *requestedKey,
                                ViChar *accessKey)
{
    if (accessKey)
        accessKey[0] = '\0';
    ViStatus status = VI_SUCCESS;
    // Access is not checked here: a session shut out by another's lock has to be able to wait for
    // its turn. The shared reference keeps the session alive during that wait.
    const std::shared_ptr<sim_session> open = share<sim_session>(session, &status);
    // An unknown handle is reported before a wrong lock type, but a wrong type before any other
    // reason the look-up had to fail.
    if (type != VI_EXCLUSIVE_LOCK && type != VI_SHARED_LOCK)
        return status == VI_ERROR_INV_OBJECT ? VI_ERROR_INV_OBJECT : VI_ERROR_INV_LOCK_TYPE;
    if (!open)
        return status;
    std::string key;
    status = open->resourceLock().lock(session, type, timeout, requestedKey, &key);
    // Only a shared lock has a key to pass on; after an exclusive lock the caller's buffer stays
    // empty. Positive status codes are successes too and also deliver the key.
    if (status >= VI_SUCCESS && accessKey && type == VI_SHARED_LOCK)
        sim_attributes::copyText(key, accessKey);
    return status;
}

ViStatus sim_installation::unlock(ViSession session)
{
    return workOn<sim_session>(session, [session](sim_session &open) { return open.resourceLock().unlock(session); });
}

ViStatus sim_installation::unsupported(ViObject object)
{
    // The handle is still looked up, so an invalid one gets its own error and not
    // VI_ERROR_NSUP_OPER.
    return operate<sim_object>(object, [](sim_object &) { return VI_ERROR_NSUP_OPER; });
}

std::shared_ptr<sim_module> sim_installation::moduleOfResourceLocked(int index) const
{
    // An index of -1 is accepted, so that the result of a failed look-up can be passed straight
    // in, as moduleByDescriptor does.
    if (index < 0 || index >= static_cast<int>(m_description->resources.size()))
        return nullptr;
    const int owner = m_description->resources[static_cast<size_t>(index)].moduleOwner;
    return owner < 0 ? nullptr : m_modules[static_cast<size_t>(owner)];
}

bool sim_installation::sessionResource(ViSession session, sim_resourceDesc *resource,
                                       std::shared_ptr<sim_module> *module)
{
    // Resource and module are both assigned under the mutex, so the caller can use them afterwards
    // without it. If the session is not open, neither output is touched.
    std::lock_guard<std::mutex> lock(m_mutex);
    const sim_session *open = m_objects.find<sim_session>(session);
    if (!open)
        return false;
    *resource = m_description->resources[static_cast<size_t>(open->resource)];
    *module = moduleOfResourceLocked(open->resource);
    return true;
}

ViSession sim_installation::parentOf(ViSession session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const sim_session *open = m_objects.find<sim_session>(session);
    return open ? open->parent() : 0;
}

namespace {

// The look-up function that bind gives to each record. It finds the module from the record's
// address through moduleOf, which takes the installation's mutex, so it must not be called with
// that held. Blocks are known by kind alone, so instance 1 is the only one there is.
void *lookupBlock(mbCommon_t *common, ViInt32 kind, ViInt32 instance)
{
    if (instance != 1)
        return nullptr;
    const std::shared_ptr<sim_module> module = sim_installation::instance().moduleOf(common);
    return module ? module->block(kind) : nullptr;
}

} // namespace

mbCommon_t *sim_installation::bind(ViSession session, const std::shared_ptr<sim_module> &module, bool withHandle,
                                   sim_module::operationsFiller_t fill)
{
    // The operations are published and the record is built before the mutex is taken; only the
    // entry into the table needs it.
    module->publishOperations(fill);
    std::unique_ptr<sim_binding> binding = sim_bindingTable::make(session, module, withHandle, lookupBlock);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The session may be unknown, or closed since the caller last used it. The record is then
    // still added, but marked as not live and with 0 as its resource manager.
    const sim_session *open = m_objects.find<sim_session>(session);
    binding->live = open != nullptr;
    if (binding->handle)
        binding->handle->rmSession = open ? open->parent() : 0;
    return m_bindings.add(std::move(binding));
}

mbHandle_t *sim_installation::driverHandle(ViSession session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bindings.handleOf(session);
}

void sim_installation::unbind(const mbCommon_t *common)
{
    std::unique_ptr<sim_binding> binding;
    {
        // Once the record is out of the table, moduleOf no longer finds it. A second unbind of the
        // same record gets nothing here and returns.
        std::lock_guard<std::mutex> lock(m_mutex);
        binding = m_bindings.takeAttachRecord(common);
    }
    if (!binding)
        return;
    // The handlers go first, so no further interrupt starts on them; then comes the wait for one
    // already being delivered. Only after both is the record freed, at the end of the function.
    // The mutex must be free for the wait, because moduleInterrupted takes it.
    binding->module->dropHandlersOf(&binding->common);
    sim_interrupts::instance().waitIdle();
}

std::shared_ptr<sim_module> sim_installation::moduleOf(const mbCommon_t *common)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const sim_binding *binding = m_bindings.live(common);
    return binding ? binding->module : nullptr;
}

std::shared_ptr<sim_module> sim_installation::moduleByDescriptor(const std::string &descriptor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return moduleOfResourceLocked(indexOfDescriptorLocked(descriptor));
}

// The events each kind of resource has, as the standard lists them for INSTR sessions.
bool sim_installation::hasEvent(const sim_object &object, ViEventType type)
{
    // Whatever is not a session, such as a resource manager, has the exception event and no other;
    // a session's events depend on its interface.
    if (object.kind() != sim_object::session)
        return type == VI_EVENT_EXCEPTION;
    return sim_eventHub::resourceHas(static_cast<const sim_session &>(object).interfaceType(), type);
}

bool sim_installation::requestService(const std::string &descriptor)
{
    sessions_t targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensureLoaded();
        const int index = indexOfDescriptorLocked(descriptor);
        if (index < 0)
            return false;
        // Matches the resource itself, so a session opened through another name of the same
        // instrument gets no event. The result is true for any resource that is found, even with
        // no session open on it.
        targets = sessionsLocked([index](const sim_session &session) { return session.resource == index; });
    }
    sim_eventRecord record;
    record.type = VI_EVENT_SERVICE_REQ;
    raiseOnEach(targets, record);
    return true;
}

// An interrupt of a module, on the interrupt thread: every VXI session on a resource that
// reaches the module receives it as a signal and as a VME interrupt. The status/ID word
// carries the device's logical address in its low byte and the source line in the next.
void sim_installation::moduleInterrupted(const std::shared_ptr<sim_module> &module, int group, int line)
{
    sessions_t targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        targets = sessionsLocked([&](const sim_session &session) {
            return session.resourceDesc().isVxiDevice() && moduleOfResourceLocked(session.resource) == module;
        });
    }
    for (const std::shared_ptr<sim_session> &session : targets) {
        const sim_resourceDesc &resource = session->resourceDesc();
        const long long statusId = (resource.logicalAddress ? (*resource.logicalAddress & 0xFF) : 0) |
                                   ((static_cast<long long>(group) << 8 | line) << 8);
        sim_eventRecord signal;
        signal.type = VI_EVENT_VXI_SIGP;
        // Cut to 16 bits, so the signal carries the line and the address but not the group:
        // 0x10310 becomes 0x0310. The interrupt below keeps the whole value.
        signal.attributes[VI_ATTR_SIGP_STATUS_ID].number = statusId & 0xFFFF;
        m_events.raise(*session, signal);
        sim_eventRecord interrupt;
        interrupt.type = VI_EVENT_VXI_VME_INTR;
        interrupt.attributes[VI_ATTR_INTR_STATUS_ID].number = statusId;
        interrupt.attributes[VI_ATTR_RECV_INTR_LEVEL].number = module->irqLine();
        m_events.raise(*session, interrupt);
    }
}

ViStatus sim_installation::waitOnEvent(ViSession session, ViEventType type, ViUInt32 timeout, ViEventType *outType,
                                       ViEvent *outContext)
{
    if (outType)
        *outType = 0;
    if (outContext)
        *outContext = VI_NULL;
    // Fixed before the look-up, so the time that takes counts towards the caller's timeout.
    const sim_deadline deadline(timeout);
    // An event context has no events of its own: the look-up answers VI_ERROR_NSUP_OPER for it.
    ViStatus status = VI_SUCCESS;
    // The wait runs on this shared reference without the installation's mutex. Another thread can
    // therefore close the session, which ends the wait, and the object stays alive until this call
    // returns.
    const std::shared_ptr<sim_object> open = share<sim_object>(session, &status);
    if (!open)
        return status;
    if (!open->switchesEvents())
        return VI_ERROR_NSUP_OPER;
    if (type != VI_ALL_ENABLED_EVENTS && !sim_eventSwitch::isKnown(type))
        return VI_ERROR_INV_EVENT;
    // A resource manager does not wait: it answers VI_ERROR_NENABLED for the exception event it
    // has and VI_ERROR_INV_EVENT otherwise. A session comes in here only with an event its
    // interface lacks, so for it the answer is VI_ERROR_INV_EVENT.
    if (open->kind() != sim_object::session || (type != VI_ALL_ENABLED_EVENTS && !hasEvent(*open, type)))
        return hasEvent(*open, type) ? VI_ERROR_NENABLED : VI_ERROR_INV_EVENT;
    return m_events.wait(static_cast<sim_session &>(*open), type, deadline, outType, outContext);
}

ViStatus sim_installation::installHandler(ViSession session, ViEventType type, ViHndlr handler, ViAddr userHandle)
{
    return workOn<sim_session>(session, [&](sim_session &open) {
        if (!sim_eventSwitch::isKnown(type) || !hasEvent(open, type))
            return VI_ERROR_INV_EVENT;
        return sim_eventHub::install(open, type, handler, userHandle);
    });
}

ViStatus sim_installation::uninstallHandler(ViSession session, ViEventType type, ViHndlr handler, ViAddr userHandle)
{
    return workOn<sim_session>(session, [&](sim_session &open) {
        if (!sim_eventSwitch::isKnown(type) || !hasEvent(open, type))
            return VI_ERROR_INV_EVENT;
        return sim_eventHub::uninstall(open, type, handler, userHandle);
    });
}

void sim_installation::waitForHandlers()
{
    m_events.waitForHandlers();
}

// Posts a transfer to the session's I/O thread and returns without waiting for it. The job keeps
// the operation and buffer pointers as they are: the name has to outlive the job, as a string
// literal does, and the buffer must stay valid until the completion event.
ViStatus sim_installation::startJob(ViSession session, const char *operation, void *buffer, asyncTransfer_t transfer,
                                    ViJobId *jobId)
{
    if (jobId)
        *jobId = VI_NULL;
    ViJobId job = VI_NULL;
    sim_asyncJobs::abortFlag_t aborted;
    // Posted under the lock: the session's I/O thread is one of the tables the lock guards.
    const ViStatus status = operateOnResource(session, [&](sim_session &) {
        job = m_jobs.add(session, &aborted);
        // The job carries the session's handle and not a reference, so it does not keep a closed
        // session alive; the transfer and completeJob look the session up again.
        m_jobs.run(session, [this, session, job, operation, buffer, transfer, aborted] {
            ViUInt32 moved = 0;
            // The flag is read twice. The first test skips the transfer of a job aborted while it
            // was queued; the one below reports VI_ERROR_ABORT for a job aborted during its
            // transfer, whatever the transfer returned, together with the count moved until then.
            const ViStatus result = *aborted ? VI_ERROR_ABORT : transfer(*aborted, &moved);
            completeJob(session, job, operation, buffer, *aborted ? VI_ERROR_ABORT : result, moved);
        });
        return VI_SUCCESS;
    });
    if (status != VI_SUCCESS)
        return status;
    if (jobId)
        *jobId = job;
    return VI_SUCCESS;
}

void sim_installation::completeJob(ViSession session, ViJobId job, const char *operation, void *buffer, ViStatus status,
                                   ViUInt32 moved)
{
    std::shared_ptr<sim_session> open;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Removed before the event is raised, so a client that sees the completion can no longer
        // abort the job. It is removed even if the session has been closed, in which case no event
        // follows.
        m_jobs.remove(job);
        open = m_objects.share<sim_session>(session);
    }
    if (!open)
        return;
    sim_eventRecord record;
    record.type = VI_EVENT_IO_COMPLETION;
    record.attributes[VI_ATTR_STATUS].number = status;
    record.attributes[VI_ATTR_JOB_ID].number = job;
    // The count is given under both the 32-bit and the 64-bit attribute, so a client may ask for
    // either.
    record.attributes[VI_ATTR_RET_COUNT_32].number = moved;
    record.attributes[VI_ATTR_RET_COUNT_64].number = moved;
    record.attributes[VI_ATTR_BUFFER].number = static_cast<long long>(reinterpret_cast<uintptr_t>(buffer));
    record.attributes[VI_ATTR_OPER_NAME].isText = true;
    record.attributes[VI_ATTR_OPER_NAME].text = operation;
    m_events.raise(*open, record);
}

ViStatus sim_installation::readAsync(ViSession session, ViByte *buffer, ViUInt32 count, ViJobId *jobId)
{
    return startJob(
        session, "viReadAsync", buffer,
        [this, session, buffer, count](const std::atomic<bool> &aborted, ViUInt32 *moved) {
            // Runs on the I/O thread and checks the session afresh, so a lock another session took
            // after the job was posted refuses the read. That error arrives in the completion
            // event, not from viReadAsync.
            return readMessageUnless(session, buffer, count, moved, &aborted);
        },
        jobId);
}

ViStatus sim_installation::writeAsync(ViSession session, const ViByte *buffer, ViUInt32 count, ViJobId *jobId)
{
    // The const is cast away only to carry the address in the completion event; the transfer
    // itself uses the const pointer.
    return startJob(
        session, "viWriteAsync", const_cast<ViByte *>(buffer),
        [this, session, buffer, count](const std::atomic<bool> &aborted, ViUInt32 *moved) {
            return writeMessageUnless(session, buffer, count, moved, true, &aborted);
        },
        jobId);
}

// Gives an operation that is already finished the look of an asynchronous one: it takes a job
// number, queues nothing and raises the completion event from the calling thread. The number is
// stored before the event, so a handler can already compare it.
void sim_installation::completeAtOnce(ViSession session, const char *operation, ViStatus status, ViJobId *jobId)
{
    ViJobId job = VI_NULL;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        job = m_jobs.nextId();
    }
    if (jobId)
        *jobId = job;
    completeJob(session, job, operation, nullptr, status, 0);
}

ViStatus sim_installation::terminate(ViObject object, ViUInt16 degree, ViJobId jobId)
{
    return operate<sim_object>(object, [&](sim_object &found) {
        if (degree != VI_NULL)
            return VI_ERROR_INV_DEGREE;
        // Runs under the mutex that completeJob needs to remove a job, so a job still in the table
        // cannot slip away while it is being aborted.
        const bool aborted = m_jobs.abort(object, jobId);
        if (found.kind() == sim_object::session)
            static_cast<sim_session &>(found).aborted();
        // With VI_NULL as the job the caller names none in particular, so finding nothing to abort
        // is still a success. A named job that is not found, perhaps because it has just
        // completed, gives VI_ERROR_INV_JOB_ID.
        return aborted || jobId == VI_NULL ? VI_SUCCESS : VI_ERROR_INV_JOB_ID;
    });
}

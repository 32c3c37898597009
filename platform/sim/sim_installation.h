#ifndef SIM_INSTALLATION_H
#define SIM_INSTALLATION_H

#include "sim_description.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class sim_module;

// A VISA object: resource-manager session, instrument session or find list.
struct sim_session {
    enum kind_t { resourceManager, instrument, findList };
    kind_t kind = resourceManager;
    ViSession parent = 0; // the resource manager of an instrument session or find list
    int resource = -1;    // index into the description (instrument sessions)
    ViAttrState userData = 0;
    ViUInt32 timeout = 2000;
    std::vector<std::string> found; // find lists: matching descriptors, and the next to hand out
    size_t next = 0;
};

// One common object handed out by attach or by the driver's init, tied to an
// instrument session and the module it reaches.
struct sim_binding {
    mbCommon_t common{};
    ViSession session = 0;
    std::shared_ptr<sim_module> module;
    std::unique_ptr<mbHandle_t> handle; // the driver's published handle; null for attach records
    bool live = true;                   // false once its session is closed
};

// The process-wide simulated installation: the description in force, its
// modules, the open VISA objects and the common objects.  The description is
// loaded on first use.  One mutex guards the tables; it is never held while
// an open waits out its delay or while an interrupt handler runs.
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
    ViStatus open(ViSession rm, const char *name, ViSession *session);
    ViStatus close(ViObject object);
    ViStatus getAttribute(ViObject object, ViAttr attribute, void *state);
    ViStatus setAttribute(ViObject object, ViAttr attribute, ViAttrState state);
    int openSessionCount();

    // The resource an instrument session is open on, and the module it reaches (null if none).
    bool sessionResource(ViSession session, sim_resourceDesc *resource, std::shared_ptr<sim_module> *module);
    // The resource-manager session an instrument session was opened from, 0 if none.
    ViSession parentOf(ViSession session);

    // Common objects
    mbCommon_t *bind(ViSession session, const std::shared_ptr<sim_module> &module, bool withHandle);
    mbHandle_t *driverHandle(ViSession session);
    void unbind(const mbCommon_t *common);
    std::shared_ptr<sim_module> moduleOf(const mbCommon_t *common);

    // Modules by the descriptor of any resource that reaches them.
    std::shared_ptr<sim_module> moduleByDescriptor(const std::string &descriptor);

private:
    sim_installation() = default;

    void ensureLoaded();
    void install(sim_description description, std::string error);
    void closeLocked(ViObject object, std::vector<std::unique_ptr<sim_binding>> *freed);
    void closeAllLocked(std::vector<std::unique_ptr<sim_binding>> *freed);
    static void release(std::vector<std::unique_ptr<sim_binding>> freed);
    sim_session *sessionLocked(ViObject object, sim_session::kind_t kind);
    std::shared_ptr<sim_module> moduleOfResourceLocked(int index) const;
    ViSession newObjectLocked(sim_session session);

    std::mutex m_mutex;
    bool m_loaded = false;
    sim_description m_description;
    std::string m_error;
    unsigned m_generation = 0;
    std::vector<std::shared_ptr<sim_module>> m_modules; // by resource index; null for non-modules
    std::map<ViObject, sim_session> m_sessions;
    ViObject m_nextObject = 0x1000;
    std::map<const mbCommon_t *, std::unique_ptr<sim_binding>> m_bindings;
};

#endif

/*
 * Reads and changes a session's attributes, each public call holding the session's lock from start
 * to end. A read asks the shared settings first, then the session's own state, then its kind's,
 * then the resource's description, and the first that knows the attribute answers. A write asks
 * the kind first and the settings last.
 */
#include "objects/sim_session.h"

std::size_t sim_session::maxQueueLength() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings.maxQueueLength;
}

sim_sessionSettings sim_session::settingsNow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

bool sim_session::attributeValue(ViAttr attribute, sim_attributeValue *value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sim_attributes::sessionValue(m_settings, interfaceType(), attribute, value))
        return true;
    value->isText = false;
    switch (attribute) {
    case VI_ATTR_RM_SESSION:
        value->number = parent();
        return true;
    case VI_ATTR_RSRC_LOCK_STATE:
        value->number = m_resourceLock->state();
        return true;
    default:
        return stateValueLocked(attribute, value) ||
               sim_attributes::resourceValue(*m_description, resource, attribute, value);
    }
}

ViStatus sim_session::setAttribute(ViAttr attribute, ViAttrState state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ViStatus status = VI_SUCCESS;
    // The kind's own attributes return before the check below, so that check does not refuse them.
    if (setStateLocked(attribute, state, &status))
        return status;
    // Local attributes stay the session's own to set whoever holds the lock.
    if (sim_attributes::isGlobal(attribute) && sim_attributes::appliesTo(attribute, interfaceType()) && !mayAccess())
        return VI_ERROR_RSRC_LOCKED;
    return sim_attributes::setSessionValue(&m_settings, interfaceType(), attribute, state);
}

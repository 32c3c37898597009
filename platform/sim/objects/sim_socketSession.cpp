/*
 * Puts the socket's options in front of the message session's attributes: one found in the map is
 * answered or set here, any other goes on to the base class.
 */
#include "objects/sim_socketSession.h"

bool sim_socketSession::stateValueLocked(ViAttr attribute, sim_attributeValue *value) const
{
    const auto option = m_options.find(attribute);
    if (option == m_options.end())
        return sim_messageSession::stateValueLocked(attribute, value);
    value->isText = false;
    value->number = option->second;
    return true;
}

bool sim_socketSession::setStateLocked(ViAttr attribute, ViAttrState state, ViStatus *status)
{
    const auto option = m_options.find(attribute);
    if (option == m_options.end())
        return sim_messageSession::setStateLocked(attribute, state, status);
    *status = state == VI_TRUE || state == VI_FALSE ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE;
    // A refused state leaves the option as it was.
    if (*status == VI_SUCCESS)
        option->second = static_cast<ViBoolean>(state);
    return true;
}

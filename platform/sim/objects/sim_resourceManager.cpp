/*
 * Answers resource searches and attribute calls for a resource-manager session. A search parses
 * the expression once and tries it on each resource in turn, while attributes come from the
 * session's own settings under its lock.
 */
#include "objects/sim_resourceManager.h"

#include "description/sim_description.h"
#include "objects/sim_resourceExpression.h"

ViStatus sim_resourceManager::find(const sim_description &description, const char *expression,
                                   std::vector<std::string> *found) const
{
    const sim_resourceExpression matcher(expression);
    if (!matcher.isValid())
        return VI_ERROR_INV_EXPR;
    for (size_t i = 0; i < description.resources.size(); ++i) {
        // Binds the resource's index, so a condition in the expression reads the attributes of the
        // resource being tried.
        const auto attributes = [&description, i](ViAttr attribute, sim_attributeValue *value) {
            return sim_attributes::resourceValue(description, static_cast<int>(i), attribute, value);
        };
        if (matcher.matches(description.resources[i].descriptor, attributes))
            found->push_back(description.resources[i].descriptor);
    }
    // Matches are appended and found is not cleared first, so the caller must pass an empty vector
    // for this test to speak of this search.
    return found->empty() ? VI_ERROR_RSRC_NFOUND : VI_SUCCESS;
}

bool sim_resourceManager::attributeValue(ViAttr attribute, sim_attributeValue *value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The library's values are asked only when the settings do not have the attribute; setting has
    // no such fallback.
    return sim_attributes::sessionValue(m_settings, 0, attribute, value) ||
           sim_attributes::libraryValue(attribute, value);
}

ViStatus sim_resourceManager::setAttribute(ViAttr attribute, ViAttrState state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return sim_attributes::setSessionValue(&m_settings, 0, attribute, state);
}

#ifndef SIM_ATTRIBUTES_H
#define SIM_ATTRIBUTES_H

#include "description/sim_attributeValue.h"
#include "description/sim_description.h"

#include <string>

// The VISA attributes of the simulated installation: their standard types and
// names, and their values for the library, a resource of the description and
// a session.  Values are worked out here; the installation only looks up the
// session and hands them on.
class sim_attributes
{
public:
    // The library's own identity, answered by every session.
    static const char *manufacturerName();
    static ViUInt16 manufacturerId();
    static ViVersion implementationVersion();

    // The attribute called so in a search expression ("VI_ATTR_SLOT"), false if the simulator has none.
    static bool byName(const std::string &name, ViAttr *attribute);

    static bool libraryValue(ViAttr attribute, sim_attributeValue *value);
    static bool resourceValue(const sim_description &description, int index, ViAttr attribute,
                              sim_attributeValue *value);
    // A session's own settings; interfaceType 0 (a resource-manager session) has only those
    // every session has, an instrument session those of its interface too.
    static bool sessionValue(const sim_sessionSettings &settings, ViUInt16 interfaceType, ViAttr attribute,
                             sim_attributeValue *value);
    // VI_SUCCESS, VI_ERROR_ATTR_READONLY, VI_ERROR_NSUP_ATTR or VI_ERROR_NSUP_ATTR_STATE.
    static ViStatus setSessionValue(sim_sessionSettings *settings, ViUInt16 interfaceType, ViAttr attribute,
                                    ViAttrState state);
    // Whether the attribute is one a resource of the interface has (0: a resource-manager session).
    static bool appliesTo(ViAttr attribute, ViUInt16 interfaceType);
    // Whether setting the attribute changes the resource (the line a serial port drives)
    // rather than the session alone; another session's lock refuses such a setting.
    static bool isGlobal(ViAttr attribute);

    // Writes the value in the attribute's standard type (a text as copyText writes it).
    static ViStatus store(ViAttr attribute, const sim_attributeValue &value, void *state);
    // A text into a VISA name buffer: at most VI_FIND_BUFLEN bytes with its NUL, cut to fit.
    static void copyText(const std::string &text, ViChar *buffer);
};

#endif

#ifndef SIM_ATTRIBUTES_H
#define SIM_ATTRIBUTES_H

#include "description/sim_description.h"

#include <string>

// One attribute's value, as a number or as text.
struct sim_attributeValue {
    bool isText = false;
    long long number = 0;
    std::string text;
};

// What a session may set for itself.
struct sim_sessionSettings {
    ViAttrState userData = 0;
    ViUInt32 timeout = 2000;
    ViUInt8 termChar = 0x0A;
    ViBoolean termCharEnabled = VI_FALSE;
    ViBoolean sendEnd = VI_TRUE;
    ViBoolean suppressEnd = VI_FALSE;
    ViInt16 triggerId = VI_TRIG_SW;
    ViUInt32 maxQueueLength = 50;
    ViUInt32 userData32 = 0;
    ViUInt16 ioProtocol = VI_PROT_NORMAL;
    ViBoolean fileAppend = VI_FALSE;
    ViBoolean dmaAllowed = VI_TRUE;
    // Serial lines
    ViUInt32 baudRate = 9600;
    ViUInt16 dataBits = 8;
    ViUInt16 parity = VI_ASRL_PAR_NONE;
    ViUInt16 stopBits = VI_ASRL_STOP_ONE;
    ViUInt16 flowControl = VI_ASRL_FLOW_NONE;
    ViUInt16 endIn = VI_ASRL_END_TERMCHAR;
    ViUInt16 endOut = VI_ASRL_END_NONE;
    ViUInt8 xonChar = 0x11;
    ViUInt8 xoffChar = 0x13;
    ViUInt8 replaceChar = 0;
    ViBoolean discardNull = VI_FALSE;
    ViBoolean allowTransmit = VI_TRUE;
    ViInt16 dtrState = VI_STATE_ASSERTED;
    ViInt16 rtsState = VI_STATE_ASSERTED;
    ViInt16 breakState = VI_STATE_UNASSERTED;
    ViInt16 breakLength = 250;
    // GPIB
    ViBoolean readdress = VI_TRUE;
    ViBoolean unaddress = VI_FALSE;
    // VXI register access
    ViInt32 sourceIncrement = 1;
    ViInt32 destinationIncrement = 1;
    ViUInt16 sourceByteOrder = VI_BIG_ENDIAN;
    ViUInt16 destinationByteOrder = VI_BIG_ENDIAN;
    ViUInt16 windowByteOrder = VI_BIG_ENDIAN;
    ViUInt16 sourceAccess = VI_DATA_PRIV;
    ViUInt16 destinationAccess = VI_DATA_PRIV;
    ViUInt16 windowAccess = VI_DATA_PRIV;
    // Formatted I/O: when the buffers go out or are dropped, and their sizes (viSetBuf).
    ViUInt16 readBufferMode = VI_FLUSH_DISABLE;
    ViUInt16 writeBufferMode = VI_FLUSH_WHEN_FULL;
    ViUInt32 readBufferSize = 4096;
    ViUInt32 writeBufferSize = 4096;
};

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

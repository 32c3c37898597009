#ifndef SIM_ATTRIBUTEVALUE_H
#define SIM_ATTRIBUTEVALUE_H

#include <visa.h>

#include <string>

// The plain values of attribute rows, held by every room that keeps or hands on an
// attribute: the objects that answer them, the events that carry them, the formatted I/O
// that works by a session's settings.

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

#endif

#ifndef SIM_SOCKETSESSION_H
#define SIM_SOCKETSESSION_H

#include "objects/sim_messageSession.h"

#include <map>

// A TCPIP SOCKET session: a raw byte stream to the instrument, read and written as a message
// session's link is (termination character and END as the settings say). What a socket lacks
// is the instrument protocol around the stream: it has no serial poll, no device trigger and no
// remote enable (VI_ERROR_NSUP_OPER). What it has of its own are the socket's options
// (VI_ATTR_TCPIP_NODELAY, VI_ATTR_TCPIP_KEEPALIVE), kept under the session's lock; they change
// nothing in the simulated stream.
class sim_socketSession : public sim_messageSession
{
public:
    using sim_messageSession::sim_messageSession;

    ViStatus readStatusByte(ViUInt16 *) override { return VI_ERROR_NSUP_OPER; }
    ViStatus trigger(ViUInt16) override { return VI_ERROR_NSUP_OPER; }
    ViStatus controlRemoteEnable(ViUInt16) override { return VI_ERROR_NSUP_OPER; }

protected:
    bool stateValueLocked(ViAttr attribute, sim_attributeValue *value) const override;
    bool setStateLocked(ViAttr attribute, ViAttrState state, ViStatus *status) override;

private:
    // By attribute, with the standard's defaults: Nagle's algorithm off, no keep-alive packets.
    std::map<ViAttr, ViBoolean> m_options{{VI_ATTR_TCPIP_NODELAY, VI_TRUE}, {VI_ATTR_TCPIP_KEEPALIVE, VI_FALSE}};
};

#endif

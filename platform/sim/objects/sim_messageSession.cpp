#include "objects/sim_messageSession.h"

#include "format/sim_formattedIo.h"

sim_messageSession::sim_messageSession(ViSession resourceManager, int resource, ViUInt16 interfaceType,
                                       std::shared_ptr<sim_instrument> instrument)
    : sim_session(resourceManager, resource), m_interfaceType(interfaceType), m_messages(std::move(instrument))
{
}

ViStatus sim_messageSession::clear()
{
    m_messages.clear();
    formatted->requestClear();
    ++m_clears;
    return VI_SUCCESS;
}

ViStatus sim_messageSession::readStatusByte(ViUInt16 *status)
{
    *status = m_messages.statusByte();
    return VI_SUCCESS;
}

ViStatus sim_messageSession::writeStep(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *taken)
{
    return m_messages.write(buffer, count, endOfMessage && settings()->sendEnd != VI_FALSE, taken);
}

ViStatus sim_messageSession::readStep(ViByte *buffer, ViUInt32 count, ViUInt32 *got)
{
    const sim_sessionSettings &now = *settings();
    // A serial line has no END: its reads end where VI_ATTR_ASRL_END_IN says.
    const bool serialEnd = m_interfaceType == VI_INTF_ASRL && now.endIn == VI_ASRL_END_TERMCHAR;
    const int termChar = now.termCharEnabled || serialEnd ? now.termChar : -1;
    return m_messages.read(buffer, count, termChar, got);
}

ViStatus sim_messageSession::trigger(ViUInt16 protocol)
{
    if (protocol != VI_TRIG_PROT_DEFAULT)
        return VI_ERROR_INV_PROT;
    static const ViByte command[] = "*TRG\n";
    ViUInt32 written = 0;
    return m_messages.write(command, sizeof command - 1, true, &written);
}

#include "objects/sim_messageSession.h"

#include "description/sim_resourceName.h"
#include "format/sim_formattedIo.h"

sim_messageSession::sim_messageSession(ViSession resourceManager, int resource,
                                       std::shared_ptr<const sim_description> description,
                                       std::shared_ptr<sim_resourceLock> resourceLock,
                                       std::shared_ptr<sim_instrument> instrument,
                                       std::shared_ptr<sim_instrumentLock> link)
    : sim_session(resourceManager, resource, std::move(description), std::move(resourceLock)),
      m_link(std::move(link)), m_messages(std::move(instrument))
{
}

void sim_messageSession::wireServiceRequests()
{
    std::lock_guard<std::mutex> lock(m_link->mutex);
    m_link->opened(handle());
    // The instrument calls this under the instrument's lock, during another session's write as well.
    m_messages.setServiceRequestHandler([link = m_link, session = handle()] { link->requestService(session); });
}

ViStatus sim_messageSession::clear()
{
    {
        std::lock_guard<std::mutex> lock(m_link->mutex);
        m_messages.clear();
        ++m_clears;
    }
    m_link->changed.notify_all();
    formatted->requestClear();
    return VI_SUCCESS;
}

ViStatus sim_messageSession::readStatusByte(ViUInt16 *status)
{
    std::lock_guard<std::mutex> lock(m_link->mutex);
    *status = m_messages.statusByte();
    return VI_SUCCESS;
}

ViStatus sim_messageSession::writeStep(const ViByte *buffer, ViUInt32 count, bool endOfMessage,
                                       const sim_sessionSettings &settings, ViUInt32 *taken)
{
    return m_messages.write(buffer, count, endOfMessage && settings.sendEnd != VI_FALSE, taken);
}

ViStatus sim_messageSession::readStep(ViByte *buffer, ViUInt32 count, const sim_sessionSettings &now, ViUInt32 *got)
{
    // A serial line has no END: its reads end where VI_ATTR_ASRL_END_IN says.
    const bool serialEnd = interfaceType() == VI_INTF_ASRL && now.endIn == VI_ASRL_END_TERMCHAR;
    const int termChar = now.termCharEnabled || serialEnd ? now.termChar : -1;
    return m_messages.read(buffer, count, termChar, got);
}

ViStatus sim_messageSession::trigger(ViUInt16 protocol)
{
    if (protocol != VI_TRIG_PROT_DEFAULT)
        return VI_ERROR_INV_PROT;
    static const ViByte command[] = "*TRG\n";
    ViUInt32 written = 0;
    std::lock_guard<std::mutex> lock(m_link->mutex);
    return m_messages.write(command, sizeof command - 1, true, &written);
}

// GPIB instruments, and the network and USB instruments whose protocols carry remote enable
// (VXI-11's, USB488's); a raw USB link has no such message.
ViStatus sim_messageSession::controlRemoteEnable(ViUInt16 mode)
{
    const sim_resourceName name = sim_resourceName::parse(resourceDesc().descriptor);
    const bool instrument = !name.isValid() || name.resourceClass() == "INSTR";
    const ViUInt16 type = interfaceType();
    if (!instrument || (type != VI_INTF_GPIB && type != VI_INTF_TCPIP && type != VI_INTF_USB))
        return VI_ERROR_NSUP_OPER;
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (mode) {
    case VI_GPIB_REN_DEASSERT:
    case VI_GPIB_REN_DEASSERT_GTL:
        m_remoteEnabled = false;
        return VI_SUCCESS;
    case VI_GPIB_REN_ASSERT:
    case VI_GPIB_REN_ASSERT_ADDRESS:
    case VI_GPIB_REN_ASSERT_LLO:
    case VI_GPIB_REN_ASSERT_ADDRESS_LLO:
    case VI_GPIB_REN_ADDRESS_GTL:
        m_remoteEnabled = true;
        return VI_SUCCESS;
    default:
        return VI_ERROR_INV_MODE;
    }
}

bool sim_messageSession::stateValueLocked(ViAttr attribute, sim_attributeValue *value) const
{
    if (attribute != VI_ATTR_GPIB_REN_STATE || interfaceType() != VI_INTF_GPIB)
        return false;
    value->isText = false;
    value->number = m_remoteEnabled ? VI_STATE_ASSERTED : VI_STATE_UNASSERTED;
    return true;
}

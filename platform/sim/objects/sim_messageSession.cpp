#include "objects/sim_messageSession.h"

#include "description/sim_resourceName.h"
#include "format/sim_formattedIo.h"

#include <chrono>

sim_messageSession::sim_messageSession(ViSession resourceManager, int resource,
                                       std::shared_ptr<const sim_description> description,
                                       std::shared_ptr<sim_resourceLock> resourceLock,
                                       std::shared_ptr<sim_instrument> instrument,
                                       std::shared_ptr<sim_instrumentLock> link)
    : sim_session(resourceManager, resource, std::move(description), std::move(resourceLock)), m_link(std::move(link)),
      m_messages(std::move(instrument))
{
}

void sim_messageSession::wireServiceRequests()
{
    std::lock_guard<std::mutex> lock(m_link->mutex);
    m_link->opened(handle());
    // The instrument calls this under the instrument's lock, during another session's write as well.
    m_messages.setServiceRequestHandler([link = m_link, session = handle()] { link->requestService(session); });
}

void sim_messageSession::closed()
{
    sim_session::closed();
    {
        std::lock_guard<std::mutex> lock(m_link->mutex);
        m_link->closed(handle());
    }
    m_link->changed.notify_all();
}

void sim_messageSession::aborted()
{
    // Taking the lock once orders the flag before the job's next look at it, which it takes under that lock.
    {
        std::lock_guard<std::mutex> lock(m_link->mutex);
    }
    m_link->changed.notify_all();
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

// Each try runs under the instrument's lock; between tries the call waits for a change (an
// answer, room, a clear, a close, an abort) with that lock let go. A session closed meanwhile is
// out of the link, and the call ends without trying again.
template <typename Step>
ViStatus sim_messageSession::tryUntilDone(ViUInt32 timeoutMs, sim_instrumentLock::direction_t direction,
                                          const std::atomic<bool> *aborted, Step &&step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(m_link->mutex);
    // Closed between the look-up and here: as if the close had come first.
    if (!m_link->isOpen(handle()))
        return VI_ERROR_INV_OBJECT;
    const unsigned clears = m_clears;
    for (bool lastTry = timeoutMs == VI_TMO_IMMEDIATE;;) {
        const ViStatus status = step();
        if (status != VI_ERROR_TMO || lastTry)
            return status;
        // viTerminate sets the flag, then notifies under the instrument's lock: seen here, or the wait wakes.
        if (aborted && *aborted)
            return VI_ERROR_ABORT;
        lastTry = !m_link->waitForChange(lock, resource, direction, timeoutMs, deadline);
        if (!m_link->isOpen(handle()) || m_clears != clears || (aborted && *aborted))
            return VI_ERROR_ABORT;
    }
}

// A full input buffer is waited on as a read waits for an answer: reads, clears and closes wake it.
ViStatus sim_messageSession::write(const ViByte *buffer, ViUInt32 count, bool endOfMessage,
                                   const sim_sessionSettings &settings, const std::atomic<bool> *aborted,
                                   ViUInt32 *written)
{
    ViUInt32 total = 0;
    return tryUntilDone(settings.timeout, sim_instrumentLock::writing, aborted, [&] {
        ViUInt32 taken = 0;
        const ViStatus status =
            writeStep(buffer ? buffer + total : buffer, count - total, endOfMessage, settings, &taken);
        total += taken;
        if (written)
            *written = total;
        if (taken > 0)
            m_link->changed.notify_all();
        return status;
    });
}

ViStatus sim_messageSession::read(ViByte *buffer, ViUInt32 count, const sim_sessionSettings &settings,
                                  const std::atomic<bool> *aborted, ViUInt32 *got)
{
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    // A read of no bytes is complete at once: the count is reached, nothing is taken.
    if (count == 0)
        return VI_SUCCESS_MAX_CNT;
    return tryUntilDone(settings.timeout, sim_instrumentLock::reading, aborted, [&] {
        const ViStatus status = readStep(buffer, count, settings, got);
        // What was read made room for a waiting write.
        if (status != VI_ERROR_TMO)
            m_link->changed.notify_all();
        return status;
    });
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

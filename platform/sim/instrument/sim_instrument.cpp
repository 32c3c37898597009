#include "instrument/sim_instrument.h"

#include "instrument/sim_messageChannel.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

sim_instrument::sim_instrument(std::string identity, sim_instrumentDesc description)
    : m_identity(std::move(identity)), m_description(std::move(description)),
      m_errorQuery(sim_programMessage::normalised(m_description.errorQuery)), m_errors(m_description.errorQueueCapacity)
{
    for (size_t i = 0; i < m_description.dialogues.size(); ++i)
        m_dialogues[sim_programMessage::normalised(m_description.dialogues[i].query)] = i;
    for (size_t i = 0; i < m_description.properties.size(); ++i) {
        m_propertyQueries[sim_programMessage::normalised(m_description.properties[i].query)] = i;
        m_propertyCommands[sim_programMessage::normalised(m_description.properties[i].command)] = i;
    }
    reset();
}

std::vector<std::shared_ptr<sim_instrument>> sim_instrument::ofDescription(const sim_description &description)
{
    const std::vector<sim_resourceDesc> &resources = description.resources;
    std::vector<std::shared_ptr<sim_instrument>> instruments(resources.size());
    for (size_t i = 0; i < resources.size(); ++i) {
        const int owner = resources[i].moduleOwner;
        if (!resources[i].isVxiDevice() && (owner < 0 || owner == static_cast<int>(i)))
            instruments[i] = std::make_shared<sim_instrument>(description.deviceOf(static_cast<int>(i)).idn,
                                                              resources[i].instrument);
    }
    for (size_t i = 0; i < resources.size(); ++i) {
        const int owner = resources[i].moduleOwner;
        if (!resources[i].isVxiDevice() && owner >= 0 && owner != static_cast<int>(i))
            instruments[i] = instruments[static_cast<size_t>(owner)];
    }
    return instruments;
}

ViUInt8 sim_instrument::serialPoll(bool messageAvailable)
{
    return m_status.poll(deviceBits(messageAvailable));
}

void sim_instrument::addServiceRequestHandler(std::weak_ptr<std::function<void()>> handler)
{
    m_serviceRequestHandlers.push_back(std::move(handler));
}

void sim_instrument::execute(const sim_programUnit &unit, sim_messageChannel &channel)
{
    if (unit.isCommon() ? executeCommon(unit, channel) : executeDescribed(unit, channel))
        return;
    report(sim_errorQueue::undefinedHeader);
}

bool sim_instrument::executeCommon(const sim_programUnit &unit, sim_messageChannel &channel)
{
    const std::string &header = unit.header;
    if (header == "*IDN?" && m_identity.empty())
        return false;
    const std::vector<std::string> &common = sim_programMessage::commonHeaders();
    if (std::find(common.begin(), common.end(), header) == common.end())
        return executeDescribed(unit, channel);
    if (header == "*ESE" || header == "*SRE") {
        setMask(unit, header == "*ESE" ? &sim_statusRegisters::setEventEnable
                                       : &sim_statusRegisters::setServiceRequestEnable);
        return true;
    }
    if (!unit.parameter.empty()) {
        report(sim_errorQueue::parameterNotAllowed);
        return true;
    }
    executeCommonCommand(unit, channel);
    return true;
}

void sim_instrument::executeCommonCommand(const sim_programUnit &unit, sim_messageChannel &channel)
{
    const std::string &header = unit.header;
    if (header == "*IDN?")
        channel.answer(m_identity);
    else if (header == "*ESE?")
        channel.answer(std::to_string(m_status.eventEnable()));
    else if (header == "*ESR?")
        channel.answer(std::to_string(m_status.takeEvents()));
    else if (header == "*SRE?")
        channel.answer(std::to_string(m_status.serviceRequestEnable()));
    else if (header == "*STB?")
        channel.answer(std::to_string(m_status.summaryByte(deviceBits(channel.answerPending()))));
    else if (header == "*OPC?")
        channel.answer("1"); // nothing here runs overlapped, so every operation is complete when it is parsed
    else if (header == "*TST?")
        channel.answer("0"); // the self-test passes
    else if (header == "*OPC")
        m_status.setEvents(sim_statusRegisters::operationComplete);
    else if (header == "*CLS") {
        m_status.clear();
        m_errors.clear();
    } else if (header == "*RST") {
        reset();
    }
    // *WAI has nothing to wait for, and *TRG nothing to trigger: both are accepted as they are.
}

void sim_instrument::setMask(const sim_programUnit &unit, void (sim_statusRegisters::*setter)(ViUInt8))
{
    if (unit.parameter.empty()) {
        report(sim_errorQueue::missingParameter);
        return;
    }
    bool ok = false;
    const double mask = QString::fromStdString(unit.parameter).toDouble(&ok);
    if (!ok || !std::isfinite(mask) || mask != std::floor(mask)) {
        report(sim_errorQueue::dataTypeError);
        return;
    }
    if (mask < 0 || mask > 255) {
        report(sim_errorQueue::dataOutOfRange);
        return;
    }
    (m_status.*setter)(static_cast<ViUInt8>(mask));
}

bool sim_instrument::executeDescribed(const sim_programUnit &unit, sim_messageChannel &channel)
{
    const std::string query = unit.normalised();
    if (query == m_errorQuery) {
        channel.answer(m_errors.takeNext());
        return true;
    }
    const auto dialogue = m_dialogues.find(query);
    if (dialogue != m_dialogues.end()) {
        channel.answer(m_description.dialogues[dialogue->second].answer);
        return true;
    }
    const auto reading = m_propertyQueries.find(query);
    if (reading != m_propertyQueries.end()) {
        channel.answer(m_values[reading->second]);
        return true;
    }
    const auto setting = m_propertyCommands.find(unit.header);
    if (setting == m_propertyCommands.end())
        return false;
    std::string value;
    const sim_errorQueue::code_t refusal = m_description.properties[setting->second].accept(unit.parameter, &value);
    if (refusal == sim_errorQueue::noError)
        m_values[setting->second] = value;
    else
        report(refusal);
    return true;
}

// The standard event register tells the class of an error by its hundreds: command, execution,
// device-specific or query error.
void sim_instrument::report(sim_errorQueue::code_t code)
{
    m_errors.push(code);
    const int hundreds = -static_cast<int>(code) / 100;
    static const ViUInt8 eventOfClass[] = {0, sim_statusRegisters::commandError, sim_statusRegisters::executionError,
                                           sim_statusRegisters::deviceError, sim_statusRegisters::queryError};
    if (hundreds >= 1 && hundreds <= 4)
        m_status.setEvents(eventOfClass[hundreds]);
}

void sim_instrument::reset()
{
    m_values.clear();
    for (const sim_propertyDesc &property : m_description.properties)
        m_values.push_back(property.defaultValue);
}

ViUInt8 sim_instrument::deviceBits(bool messageAvailable) const
{
    return static_cast<ViUInt8>((messageAvailable ? sim_statusRegisters::messageAvailable : 0) |
                                (m_errors.empty() ? 0 : sim_statusRegisters::errorAvailable));
}

void sim_instrument::signalServiceRequest(bool messageAvailable)
{
    if (!m_status.requestsNewService(deviceBits(messageAvailable)))
        return;
    auto expired = [](const std::weak_ptr<std::function<void()>> &handler) { return handler.expired(); };
    m_serviceRequestHandlers.erase(
        std::remove_if(m_serviceRequestHandlers.begin(), m_serviceRequestHandlers.end(), expired),
        m_serviceRequestHandlers.end());
    for (const auto &handler : m_serviceRequestHandlers)
        if (const auto call = handler.lock())
            (*call)();
}

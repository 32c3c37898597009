#ifndef SIM_INSTRUMENT_H
#define SIM_INSTRUMENT_H

#include "description/sim_description.h"
#include "description/sim_instrumentDesc.h"
#include "instrument/sim_errorQueue.h"
#include "instrument/sim_programMessage.h"
#include "instrument/sim_statusRegisters.h"

#include <visa.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class sim_messageChannel;

// A message-based instrument as IEEE 488.2 describes one: it executes the units its sessions'
// links parse, answers the common commands, the described dialogues and properties, and keeps the
// status model and an error queue. This state belongs to the device, so every session on it sees
// the same settings, status and errors; each session's link (sim_messageChannel) has its own
// buffers. MAV in the status byte is the asking session's: an answer waits for it. Not
// thread-safe: the installation's lock guards it.
class sim_instrument
{
public:
    sim_instrument(std::string identity, sim_instrumentDesc description);
    // The instruments of an installation by resource index: null for VXI devices, and the same
    // one for every name that reaches a device (sameModuleAs).
    static std::vector<std::shared_ptr<sim_instrument>> ofDescription(const sim_description &description);

    // Answers go to the channel the unit came from.
    void execute(const sim_programUnit &unit, sim_messageChannel &channel);
    void report(sim_errorQueue::code_t code);
    // messageAvailable: MAV as the polling session's link stands.
    ViUInt8 serialPoll(bool messageAvailable);
    // Called after every change a session's link makes: raises a service request when the status
    // byte has newly come to request one.
    void signalServiceRequest(bool messageAvailable);

    // Handlers whose owner has gone are dropped.
    void addServiceRequestHandler(std::weak_ptr<std::function<void()>> handler);

private:
    bool executeCommon(const sim_programUnit &unit, sim_messageChannel &channel);
    void executeCommonCommand(const sim_programUnit &unit, sim_messageChannel &channel);
    bool executeDescribed(const sim_programUnit &unit, sim_messageChannel &channel);
    void setMask(const sim_programUnit &unit, void (sim_statusRegisters::*setter)(ViUInt8));
    void reset();
    ViUInt8 deviceBits(bool messageAvailable) const;

    std::string m_identity;
    sim_instrumentDesc m_description;
    std::map<std::string, size_t> m_dialogues;        // normalised query -> dialogue
    std::map<std::string, size_t> m_propertyQueries;  // normalised query -> property
    std::map<std::string, size_t> m_propertyCommands; // header -> property
    std::string m_errorQuery;                         // normalised
    std::vector<std::string> m_values;                // by property

    sim_statusRegisters m_status;
    sim_errorQueue m_errors;
    std::vector<std::weak_ptr<std::function<void()>>> m_serviceRequestHandlers;
};

#endif

#ifndef SIM_INSTRUMENT_H
#define SIM_INSTRUMENT_H

#include "instrument/sim_instrumentDesc.h"
#include "instrument/sim_errorQueue.h"
#include "instrument/sim_programMessage.h"
#include "instrument/sim_statusRegisters.h"

#include <visa.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class sim_messageChannel;

// A message-based instrument as IEEE 488.2 describes one: it executes the units its sessions'
// links parse, answers the common commands, the described dialogues and properties and the headers
// of its SCPI command tree (a value per channel), and keeps the status model and an error queue.
// This state belongs to the device, so every session on it sees the same settings, status and
// errors; each session's link (sim_messageChannel) has its own buffers. MAV in the status byte is
// the asking session's: an answer waits for it. Not thread-safe: the lock of the instrument's
// link (sim_instrumentLock), which every session on it shares, guards it.
class sim_instrument
{
public:
    sim_instrument(std::string identity, sim_instrumentDesc description);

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
    bool executeExact(const sim_programUnit &unit, const std::string &query, sim_messageChannel &channel);
    bool executeTree(const sim_programUnit &unit, sim_messageChannel &channel);
    void executeCall(const sim_scpiCall &call, sim_messageChannel &channel);
    std::string answerOf(const sim_scpiEntry &entry, const sim_scpiCall &call);
    double numberOf(size_t entry, long long channel) const;
    double numberOf(size_t entry, long long channel, std::map<std::pair<size_t, long long>, double> *known) const;
    sim_scpiMatch matchOf(const std::string &absolute, bool query);
    void reset();
    ViUInt8 deviceBits(bool messageAvailable) const;

    static constexpr size_t largestHeaderCache = 512;
    static constexpr size_t longestCachedHeader = 128;

    std::string m_identity;
    sim_instrumentDesc m_description;
    std::map<std::string, size_t> m_dialogues;        // normalised query -> dialogue
    std::map<std::string, size_t> m_propertyQueries;  // normalised query -> property
    std::map<std::string, size_t> m_propertyCommands; // header -> property
    std::string m_errorQuery;                         // normalised
    std::vector<std::string> m_values;                // by property
    std::vector<std::vector<sim_scpiValue>> m_treeValues;           // by tree entry, then channel - 1
    std::vector<sim_seededNoise> m_noise;                           // by tree entry
    std::unordered_map<std::string, sim_scpiMatch> m_headerMatches; // header from the root, '?' or ' '

    sim_statusRegisters m_status;
    sim_errorQueue m_errors;
    std::vector<std::weak_ptr<std::function<void()>>> m_serviceRequestHandlers;
};

#endif

#ifndef SIM_INSTRUMENT_H
#define SIM_INSTRUMENT_H

#include "sim_description.h"
#include "sim_errorQueue.h"
#include "sim_instrumentDesc.h"
#include "sim_programMessage.h"
#include "sim_statusRegisters.h"

#include <visa.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A message-based instrument as IEEE 488.2 describes one: an input buffer, a parser executing
// program messages unit by unit, an output queue of response messages, the status model and an
// error queue. Its state belongs to the device, so every session on it sees the same settings,
// status and errors. Both buffers are bounded as a real instrument's are: when the output queue
// is full, execution waits until answers are read; when the input buffer is full as well, the
// instrument takes no more bytes and the write times out. Not thread-safe: the installation's
// lock guards it.
class sim_instrument
{
public:
    static constexpr size_t inputCapacity = 64 * 1024;
    static constexpr size_t outputCapacity = 64 * 1024;

    sim_instrument(std::string identity, sim_instrumentDesc description);
    // The instruments of an installation by resource index: null for VXI devices, and the same
    // one for every name that reaches a device (sameModuleAs).
    static std::vector<std::shared_ptr<sim_instrument>> ofDescription(const sim_description &description);

    // endOfMessage: END comes with the last byte, which ends the message as a newline does.
    ViStatus write(const ViByte *buffer, ViUInt32 count, bool endOfMessage, ViUInt32 *written);
    // termChar < 0: no termination character.
    ViStatus read(ViByte *buffer, ViUInt32 count, int termChar, ViUInt32 *got);
    bool answerPending() const { return m_outputBytes > 0; }
    // Device clear: input not yet executed and answers not yet read are dropped; status stays.
    void clear();
    ViUInt8 serialPoll();

    // Handlers whose owner has gone are dropped.
    void addServiceRequestHandler(std::weak_ptr<std::function<void()>> handler);

private:
    struct response_t {
        std::string text;
        bool complete = false; // the message's last unit has answered, the newline is in
    };

    size_t takeResponseBytes(ViByte *buffer, size_t count, int termChar, bool *atTermChar);
    void executeWhileRoom();
    bool executeNextUnit();
    void execute(const sim_programUnit &unit);
    bool executeCommon(const sim_programUnit &unit);
    void executeCommonCommand(const sim_programUnit &unit);
    bool executeDescribed(const sim_programUnit &unit);
    void setMask(const sim_programUnit &unit, void (sim_statusRegisters::*setter)(ViUInt8));
    void answer(const std::string &text);
    void endResponse();
    void report(sim_errorQueue::code_t code);
    void interrupt();
    void reset();
    ViUInt8 deviceBits() const;
    void signalServiceRequest();

    std::string m_identity;
    sim_instrumentDesc m_description;
    std::map<std::string, size_t> m_dialogues;        // normalised query -> dialogue
    std::map<std::string, size_t> m_propertyQueries;  // normalised query -> property
    std::map<std::string, size_t> m_propertyCommands; // header -> property
    std::string m_errorQuery;                         // normalised
    std::vector<std::string> m_values;                // by property

    std::string m_input;
    size_t m_cursor = 0;       // the next unit of the first message in m_input
    bool m_midMessage = false; // units of the first message have been executed
    std::deque<response_t> m_output;
    size_t m_outputBytes = 0;
    bool m_responseBegun = false; // part of the first response has been read
    sim_statusRegisters m_status;
    sim_errorQueue m_errors;
    std::vector<std::weak_ptr<std::function<void()>>> m_serviceRequestHandlers;
};

#endif

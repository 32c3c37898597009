#ifndef SIM_FORMATTEDIO_H
#define SIM_FORMATTEDIO_H

#include "format/sim_formatArgs.h"
#include "description/sim_attributeValue.h"

#include <visa.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

// How a session's formatted I/O reaches its device (the installation's message write and
// read, which do the waiting and the checks of viWrite and viRead), and the session's
// settings as they were when the call began: buffer sizes and modes, the termination character.
struct sim_messageLink {
    // endOfMessage false keeps END back even where VI_ATTR_SEND_END_EN would send it.
    std::function<ViStatus(const ViByte *, ViUInt32, bool endOfMessage)> write;
    std::function<ViStatus(ViByte *, ViUInt32, ViUInt32 *)> read;
    sim_sessionSettings settings;
};

// The formatted-I/O read and write buffers of one session, and the calls
// that use them.  Each buffer has its own lock, held while a call waits for
// the device: calls on one buffer run one at a time, and a print is never
// held up by a scan waiting for its answer.  The installation's lock is never
// held across them, so the sizes and modes come with each call.
class sim_formattedIo
{
public:
    ViStatus print(const sim_messageLink &link, const char *format, sim_formatArgs &args);
    ViStatus scan(const sim_messageLink &link, const char *format, sim_formatArgs &args);
    // Prints, sends the message with END whatever the write mode, then scans the answer.
    ViStatus query(const sim_messageLink &link, const char *writeFormat, const char *readFormat, sim_formatArgs &args);
    ViStatus bufferWrite(const sim_messageLink &link, const ViByte *buffer, ViUInt32 count, ViUInt32 *written);
    ViStatus bufferRead(const sim_messageLink &link, ViByte *buffer, ViUInt32 count, ViUInt32 *got);
    ViStatus flush(const sim_messageLink &link, ViUInt16 mask);
    // viSetBuf on a session's settings; hasIoBuffers: the interface keeps low-level buffers (serial).
    static ViStatus setBuffer(sim_sessionSettings *settings, ViUInt16 mask, ViUInt32 size, bool hasIoBuffers);
    // A device clear: both buffers are dropped before the session's next formatted call.
    void requestClear()
    {
        m_writeClearRequested = true;
        m_readClearRequested = true;
    }

    static constexpr ViUInt32 largestSize = 16 * 1024 * 1024;

private:
    class writeSink;
    class readSource;

    void honourWriteClear();
    void honourReadClear();
    void honourMessageSent();
    void dropRead();
    ViStatus appendToWrite(const sim_messageLink &link, const char *data, size_t size);
    ViStatus sendWrite(const sim_messageLink &link, size_t size, bool endOfMessage);
    ViStatus refillRead(const sim_messageLink &link);
    ViStatus discardRead(const sim_messageLink &link, bool readToEnd);
    ViStatus printLocked(const sim_messageLink &link, const char *format, sim_formatArgs &args);
    ViStatus scanLocked(const sim_messageLink &link, const char *format, sim_formatArgs &args);
    size_t unreadBytes() const { return m_read.size() - m_readPosition; }

    std::mutex m_writeMutex; // taken before m_readMutex where a call needs both
    std::string m_write;
    std::mutex m_readMutex;
    std::string m_read;
    size_t m_readPosition = 0;
    bool m_readEnded = true;               // the bytes in the read buffer run to the end of a message
    ViStatus m_readEndStatus = VI_SUCCESS; // VI_SUCCESS (END) or VI_SUCCESS_TERM_CHAR
    std::atomic<bool> m_writeClearRequested{false};
    std::atomic<bool> m_readClearRequested{false};
    // Bytes went to the device since the read buffer was last used: what it holds answers an
    // earlier message, which the device drops as the new one arrives (IEEE 488.2's query
    // interrupted), so the next buffered read starts afresh.
    std::atomic<bool> m_messageSent{false};
};

#endif

#include "format/sim_formattedIo.h"

#include "format/sim_formatPrinter.h"
#include "format/sim_formatScanner.h"

#include <algorithm>
#include <cstring>

// Printed bytes go to the write buffer, which goes out when it overflows (without END)
// and at the end of each message (with END).
class sim_formattedIo::writeSink : public sim_formatOutput
{
public:
    writeSink(sim_formattedIo &io, const sim_messageLink &link) : m_io(io), m_link(link) {}
    ViStatus append(const char *data, size_t size) override { return m_io.appendToWrite(m_link, data, size); }
    ViStatus endOfMessage() override { return m_io.sendWrite(m_link, m_io.m_write.size(), true); }

private:
    sim_formattedIo &m_io;
    const sim_messageLink &m_link;
};

// A scan takes what the read buffer holds and reads from the device when it runs dry,
// until the message that is being read ends.
class sim_formattedIo::readSource : public sim_formatInput
{
public:
    readSource(sim_formattedIo &io, const sim_messageLink &link)
        : m_io(io), m_link(link), m_newMessage(io.unreadBytes() == 0)
    {
    }

    int peek() override
    {
        if (m_io.unreadBytes() == 0 && (m_newMessage || !m_io.m_readEnded) && m_status == VI_SUCCESS) {
            m_newMessage = false;
            m_status = m_io.refillRead(m_link);
        }
        if (m_io.unreadBytes() == 0)
            return -1;
        return static_cast<unsigned char>(m_io.m_read[m_io.m_readPosition]);
    }
    void take() override { ++m_io.m_readPosition; }
    ViStatus status() const override { return m_status; }
    size_t takeMany(char *target, size_t count) override
    {
        size_t taken = 0;
        while (taken < count && peek() >= 0) {
            const size_t n = std::min(count - taken, m_io.unreadBytes());
            std::memcpy(target + taken, m_io.m_read.data() + m_io.m_readPosition, n);
            m_io.m_readPosition += n;
            taken += n;
        }
        return taken;
    }

private:
    sim_formattedIo &m_io;
    const sim_messageLink &m_link;
    bool m_newMessage;
    ViStatus m_status = VI_SUCCESS;
};

ViStatus sim_formattedIo::print(const sim_messageLink &link, const char *format, sim_formatArgs &args)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    honourWriteClear();
    return printLocked(link, format, args);
}

ViStatus sim_formattedIo::scan(const sim_messageLink &link, const char *format, sim_formatArgs &args)
{
    std::lock_guard<std::mutex> lock(m_readMutex);
    honourReadClear();
    honourMessageSent();
    return scanLocked(link, format, args);
}

ViStatus sim_formattedIo::query(const sim_messageLink &link, const char *writeFormat, const char *readFormat,
                                sim_formatArgs &args)
{
    // The read buffer is taken before the write one is let go, so that no other read gets the
    // answer first; a print from another thread waits only for this one's sending.
    std::unique_lock<std::mutex> writing(m_writeMutex);
    honourWriteClear();
    ViStatus status = sim_formatConversion::checkAll(readFormat, sim_formatConversion::scanning);
    if (status == VI_SUCCESS)
        status = printLocked(link, writeFormat, args);
    if (status == VI_SUCCESS && !m_write.empty())
        status = sendWrite(link, m_write.size(), true);
    std::lock_guard<std::mutex> reading(m_readMutex);
    writing.unlock();
    honourReadClear();
    honourMessageSent();
    return status == VI_SUCCESS ? scanLocked(link, readFormat, args) : status;
}

ViStatus sim_formattedIo::printLocked(const sim_messageLink &link, const char *format, sim_formatArgs &args)
{
    writeSink sink(*this, link);
    ViStatus status = sim_formatPrinter(sink).print(format, args);
    if (status == VI_SUCCESS && link.settings.writeBufferMode == VI_FLUSH_ON_ACCESS && !m_write.empty())
        status = sendWrite(link, m_write.size(), false);
    return status;
}

ViStatus sim_formattedIo::scanLocked(const sim_messageLink &link, const char *format, sim_formatArgs &args)
{
    readSource source(*this, link);
    ViStatus status = sim_formatScanner(source, link.settings.termChar).scan(format, args);
    if (status == VI_SUCCESS && link.settings.readBufferMode == VI_FLUSH_ON_ACCESS)
        status = discardRead(link, true);
    return status;
}

ViStatus sim_formattedIo::bufferWrite(const sim_messageLink &link, const ViByte *buffer, ViUInt32 count,
                                      ViUInt32 *written)
{
    if (written)
        *written = 0;
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    std::lock_guard<std::mutex> lock(m_writeMutex);
    honourWriteClear();
    ViStatus status = appendToWrite(link, reinterpret_cast<const char *>(buffer), count);
    if (status == VI_SUCCESS && link.settings.writeBufferMode == VI_FLUSH_ON_ACCESS && !m_write.empty())
        status = sendWrite(link, m_write.size(), false);
    if (written && status == VI_SUCCESS)
        *written = count;
    return status;
}

ViStatus sim_formattedIo::bufferRead(const sim_messageLink &link, ViByte *buffer, ViUInt32 count, ViUInt32 *got)
{
    if (got)
        *got = 0;
    if (!buffer && count > 0)
        return VI_ERROR_USER_BUF;
    std::lock_guard<std::mutex> lock(m_readMutex);
    honourReadClear();
    honourMessageSent();
    bool newMessage = unreadBytes() == 0;
    ViUInt32 copied = 0;
    ViStatus status = VI_SUCCESS;
    while (copied < count) {
        if (unreadBytes() == 0) {
            if (!newMessage && m_readEnded)
                break;
            newMessage = false;
            if ((status = refillRead(link)) != VI_SUCCESS || unreadBytes() == 0)
                break;
        }
        const size_t n = std::min<size_t>(count - copied, unreadBytes());
        std::memcpy(buffer + copied, m_read.data() + m_readPosition, n);
        m_readPosition += n;
        copied += static_cast<ViUInt32>(n);
    }
    if (got)
        *got = copied;
    if (status != VI_SUCCESS)
        return status;
    const bool ended = unreadBytes() == 0 && m_readEnded;
    status = ended ? m_readEndStatus : VI_SUCCESS_MAX_CNT;
    if (link.settings.readBufferMode == VI_FLUSH_ON_ACCESS) {
        const ViStatus discarded = discardRead(link, true);
        if (discarded != VI_SUCCESS)
            return discarded;
    }
    return status;
}

ViStatus sim_formattedIo::flush(const sim_messageLink &link, ViUInt16 mask)
{
    constexpr ViUInt16 knownBits = 0xFF;
    const auto both = [mask](ViUInt16 a, ViUInt16 b) { return (mask & a) && (mask & b); };
    if (mask == 0 || (mask & ~knownBits) || both(VI_READ_BUF, VI_READ_BUF_DISCARD) ||
        both(VI_WRITE_BUF, VI_WRITE_BUF_DISCARD) || both(VI_IO_IN_BUF, VI_IO_IN_BUF_DISCARD) ||
        both(VI_IO_OUT_BUF, VI_IO_OUT_BUF_DISCARD))
        return VI_ERROR_INV_MASK;
    std::lock_guard<std::mutex> writing(m_writeMutex);
    std::lock_guard<std::mutex> reading(m_readMutex);
    honourWriteClear();
    honourReadClear();
    ViStatus status = VI_SUCCESS;
    if ((mask & VI_WRITE_BUF) && !m_write.empty())
        status = sendWrite(link, m_write.size(), true);
    if (mask & VI_WRITE_BUF_DISCARD)
        m_write.clear();
    if (status == VI_SUCCESS && (mask & (VI_READ_BUF | VI_READ_BUF_DISCARD)))
        status = discardRead(link, (mask & VI_READ_BUF) != 0);
    // The simulated interfaces keep no low-level buffers of their own: nothing to do for VI_IO_*.
    return status;
}

ViStatus sim_formattedIo::setBuffer(sim_sessionSettings *settings, ViUInt16 mask, ViUInt32 size, bool hasIoBuffers)
{
    constexpr ViUInt16 sizable = VI_READ_BUF | VI_WRITE_BUF | VI_IO_IN_BUF | VI_IO_OUT_BUF;
    if (mask == 0 || (mask & ~sizable))
        return VI_ERROR_INV_MASK;
    if (size > largestSize)
        return VI_ERROR_ALLOC;
    if (mask & VI_READ_BUF)
        settings->readBufferSize = size;
    if (mask & VI_WRITE_BUF)
        settings->writeBufferSize = size;
    if ((mask & (VI_IO_IN_BUF | VI_IO_OUT_BUF)) && !hasIoBuffers)
        return VI_WARN_NSUP_BUF;
    return VI_SUCCESS;
}

void sim_formattedIo::honourWriteClear()
{
    if (m_writeClearRequested.exchange(false))
        m_write.clear();
}

void sim_formattedIo::honourReadClear()
{
    if (m_readClearRequested.exchange(false))
        dropRead();
}

// A write flushes the read buffer: without I/O, as the rest of the answer it holds is gone from
// the device too. Done by the next read, so that a print never waits for a scan.
void sim_formattedIo::honourMessageSent()
{
    if (m_messageSent.exchange(false))
        dropRead();
}

void sim_formattedIo::dropRead()
{
    m_read.clear();
    m_readPosition = 0;
    m_readEnded = true;
}

// A buffer of size n goes out when it would hold more than n bytes, so that the last
// byte of a message is still there to carry END when the message ends.
ViStatus sim_formattedIo::appendToWrite(const sim_messageLink &link, const char *data, size_t size)
{
    m_write.append(data, size);
    const size_t limit = std::max<ViUInt32>(link.settings.writeBufferSize, 1);
    ViStatus status = VI_SUCCESS;
    while (status == VI_SUCCESS && m_write.size() > limit)
        status = sendWrite(link, limit, false);
    return status;
}

// The first size bytes go to the device; after a failure the buffer is dropped.
ViStatus sim_formattedIo::sendWrite(const sim_messageLink &link, size_t size, bool endOfMessage)
{
    if (size == 0)
        return VI_SUCCESS;
    const ViStatus status =
        link.write(reinterpret_cast<const ViByte *>(m_write.data()), static_cast<ViUInt32>(size), endOfMessage);
    if (status < VI_SUCCESS) {
        m_write.clear();
    } else {
        m_write.erase(0, size);
        m_messageSent = true;
    }
    return status < VI_SUCCESS ? status : VI_SUCCESS;
}

ViStatus sim_formattedIo::refillRead(const sim_messageLink &link)
{
    m_read.erase(0, m_readPosition);
    m_readPosition = 0;
    // Read straight into the buffer's tail: its capacity stays from one refill to the next.
    const ViUInt32 room = std::max<ViUInt32>(link.settings.readBufferSize, 1);
    const size_t kept = m_read.size();
    m_read.resize(kept + room);
    ViUInt32 got = 0;
    const ViStatus status = link.read(reinterpret_cast<ViByte *>(&m_read[kept]), room, &got);
    m_read.resize(kept + (status < VI_SUCCESS ? 0 : got));
    if (status < VI_SUCCESS)
        return status;
    m_readEnded = status != VI_SUCCESS_MAX_CNT;
    m_readEndStatus = status == VI_SUCCESS_TERM_CHAR ? VI_SUCCESS_TERM_CHAR : VI_SUCCESS;
    return VI_SUCCESS;
}

// Drops what the read buffer holds; readToEnd: a message begun in it is read from the device
// to its end and dropped too, so that the next read starts with the next message.
ViStatus sim_formattedIo::discardRead(const sim_messageLink &link, bool readToEnd)
{
    const bool messageOpen = !m_readEnded && unreadBytes() > 0;
    m_read.clear();
    m_readPosition = 0;
    ViStatus status = VI_SUCCESS;
    if (readToEnd && messageOpen) {
        while (!m_readEnded && (status = refillRead(link)) == VI_SUCCESS) {
            m_read.clear();
            m_readPosition = 0;
        }
    }
    m_readEnded = true;
    return status;
}

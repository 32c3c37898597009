// The formatted and buffered I/O entry points of the simulated installation.
#include "format/sim_formatPrinter.h"
#include "format/sim_formatScanner.h"
#include "format/sim_formattedIo.h"
#include "objects/sim_installation.h"

#include <cstring>

namespace {

// Connects the formatted I/O calls to a session's buffers and its device. A call on a device
// fetches the session's sim_formattedIo and its settings, and gets a link whose two functions
// write and read messages through the installation. The calls that work on a text in memory use
// the printer and scanner directly, and need the session only for its validity and settings. The
// variadic forms wrap their arguments and go through the va_list forms, so the behaviour is
// decided there.
sim_messageLink linkTo(ViSession session, const sim_sessionSettings &settings)
{
    sim_messageLink link;
    link.settings = settings;
    link.write = [session](const ViByte *buffer, ViUInt32 count, bool endOfMessage) {
        ViUInt32 written = 0;
        return sim_installation::instance().writeMessage(session, buffer, count, &written, endOfMessage);
    };
    link.read = [session](ViByte *buffer, ViUInt32 count, ViUInt32 *got) {
        return sim_installation::instance().readMessage(session, buffer, count, got);
    };
    return link;
}

// The session's buffers and its device, for a call that does message I/O.
template <typename Call> ViStatus onMessageSession(ViSession session, Call call)
{
    ViStatus status = VI_SUCCESS;
    sim_sessionSettings settings;
    // True asks for a session that can do message I/O; checkTextSession passes false. The shared
    // pointer keeps the buffers alive during the call, even if the session is closed meanwhile.
    const std::shared_ptr<sim_formattedIo> io =
        sim_installation::instance().formattedIo(session, true, &status, &settings);
    // Without buffers, status holds the reason. The link is a temporary that lives until call
    // returns, so it must not be kept by reference beyond that.
    return io ? call(*io, linkTo(session, settings)) : status;
}

// viSPrintf and viSScanf do no I/O, but still need an instrument session.
ViStatus checkTextSession(ViSession session, sim_sessionSettings *settings)
{
    ViStatus status = VI_SUCCESS;
    // The buffers returned are dropped on purpose; only the status and the settings are wanted.
    sim_installation::instance().formattedIo(session, false, &status, settings);
    return status;
}

} // namespace

ViStatus _VI_FUNC viSetBuf(ViSession session, ViUInt16 mask, ViUInt32 size)
{
    return sim_installation::instance().setBuffer(session, mask, size);
}

ViStatus _VI_FUNC viFlush(ViSession session, ViUInt16 mask)
{
    return onMessageSession(session,
                            [&](sim_formattedIo &io, const sim_messageLink &link) { return io.flush(link, mask); });
}

ViStatus _VI_FUNC viBufWrite(ViSession session, ViConstBuf buffer, ViUInt32 count, ViPUInt32 written)
{
    // Zeroed here because a refused session returns before bufferWrite is reached.
    if (written)
        *written = 0;
    return onMessageSession(session, [&](sim_formattedIo &io, const sim_messageLink &link) {
        return io.bufferWrite(link, buffer, count, written);
    });
}

ViStatus _VI_FUNC viBufRead(ViSession session, ViPBuf buffer, ViUInt32 count, ViPUInt32 got)
{
    if (got)
        *got = 0;
    return onMessageSession(session, [&](sim_formattedIo &io, const sim_messageLink &link) {
        return io.bufferRead(link, buffer, count, got);
    });
}

ViStatus _VI_FUNC viVPrintf(ViSession session, ViConstString format, ViVAList parameters)
{
    // Wraps the caller's va_list, from which the printer takes its arguments as the format asks
    // for them; their types must match the format.
    sim_formatArgs args(parameters);
    return onMessageSession(
        session, [&](sim_formattedIo &io, const sim_messageLink &link) { return io.print(link, format, args); });
}

// A variadic function cannot hand its arguments on directly, so they go as a va_list, and va_end
// has to follow in this same function before it returns.
ViStatus _VI_FUNCC viPrintf(ViSession session, ViConstString format, ...)
{
    va_list parameters;
    va_start(parameters, format);
    const ViStatus status = viVPrintf(session, format, parameters);
    va_end(parameters);
    return status;
}

// The standard gives the buffer no size: it must hold the text and its NUL.
ViStatus _VI_FUNC viVSPrintf(ViSession session, ViPBuf buffer, ViConstString format, ViVAList parameters)
{
    sim_sessionSettings settings;
    ViStatus status = checkTextSession(session, &settings);
    if (status != VI_SUCCESS)
        return status;
    if (!buffer)
        return VI_ERROR_USER_BUF;
    sim_formatArgs args(parameters);
    // The text is built in memory first and copied only on success, so a failing format leaves the
    // caller's buffer untouched.
    sim_formatTextOutput output;
    status = sim_formatPrinter(output).print(format, args);
    if (status == VI_SUCCESS) {
        std::memcpy(buffer, output.text.data(), output.text.size());
        // The output's size does not count the NUL, so "abc" fills indexes 0 to 2 and the NUL goes
        // to index 3.
        buffer[output.text.size()] = '\0';
    }
    return status;
}

ViStatus _VI_FUNCC viSPrintf(ViSession session, ViPBuf buffer, ViConstString format, ...)
{
    va_list parameters;
    va_start(parameters, format);
    const ViStatus status = viVSPrintf(session, buffer, format, parameters);
    va_end(parameters);
    return status;
}

ViStatus _VI_FUNC viVScanf(ViSession session, ViConstString format, ViVAList parameters)
{
    sim_formatArgs args(parameters);
    return onMessageSession(
        session, [&](sim_formattedIo &io, const sim_messageLink &link) { return io.scan(link, format, args); });
}

ViStatus _VI_FUNCC viScanf(ViSession session, ViConstString format, ...)
{
    va_list parameters;
    va_start(parameters, format);
    const ViStatus status = viVScanf(session, format, parameters);
    va_end(parameters);
    return status;
}

// The text runs to its NUL, which stands for END.
ViStatus _VI_FUNC viVSScanf(ViSession session, ViConstBuf buffer, ViConstString format, ViVAList parameters)
{
    sim_sessionSettings settings;
    const ViStatus status = checkTextSession(session, &settings);
    if (status != VI_SUCCESS)
        return status;
    if (!buffer)
        return VI_ERROR_USER_BUF;
    const char *text = reinterpret_cast<const char *>(buffer);
    sim_formatArgs args(parameters);
    sim_formatTextInput input(text, std::strlen(text));
    // Scanning needs the session's termination character, which is why the settings are fetched;
    // printing to text makes no use of them.
    return sim_formatScanner(input, settings.termChar).scan(format, args);
}

ViStatus _VI_FUNCC viSScanf(ViSession session, ViConstBuf buffer, ViConstString format, ...)
{
    va_list parameters;
    va_start(parameters, format);
    const ViStatus status = viVSScanf(session, buffer, format, parameters);
    va_end(parameters);
    return status;
}

ViStatus _VI_FUNC viVQueryf(ViSession session, ViConstString writeFormat, ViConstString readFormat, ViVAList parameters)
{
    // One argument list serves both formats: those for writeFormat come first, then the pointers
    // for readFormat. With "%d" and "%lf" the caller passes an int and then a pointer to double.
    sim_formatArgs args(parameters);
    return onMessageSession(session, [&](sim_formattedIo &io, const sim_messageLink &link) {
        return io.query(link, writeFormat, readFormat, args);
    });
}

ViStatus _VI_FUNCC viQueryf(ViSession session, ViConstString writeFormat, ViConstString readFormat, ...)
{
    va_list parameters;
    // va_start must name the last fixed parameter, which is readFormat here and not writeFormat.
    va_start(parameters, readFormat);
    const ViStatus status = viVQueryf(session, writeFormat, readFormat, parameters);
    va_end(parameters);
    return status;
}

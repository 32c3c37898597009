// The VISA entry points of the simulated installation.
#include "description/sim_statusTable.h"
#include "objects/sim_installation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Maps the basic VISA calls onto the one shared sim_installation, which holds the sessions and
// does the work. A program opens the resource manager first, finds or opens resources through it,
// and then exchanges messages on the session it gets. The two file transfers are put together here
// from viRead and viWrite and the C file functions, and the status texts come from a table.
ViStatus _VI_FUNC viOpenDefaultRM(ViPSession rmSession)
{
    return sim_installation::instance().openResourceManager(rmSession);
}

ViStatus _VI_FUNC viFindRsrc(ViSession rmSession, ViConstString expression, ViPFindList findList, ViPUInt32 count,
                             ViChar description[])
{
    return sim_installation::instance().find(rmSession, expression, findList, count, description);
}

ViStatus _VI_FUNC viFindNext(ViFindList findList, ViChar description[])
{
    return sim_installation::instance().findNext(findList, description);
}

// The short form of viParseRsrcEx: the three null pointers stand for the class, expanded name and
// alias that this caller has no room for.
ViStatus _VI_FUNC viParseRsrc(ViSession rmSession, ViConstRsrc name, ViPUInt16 interfaceType, ViPUInt16 board)
{
    return sim_installation::instance().parseResource(rmSession, name, interfaceType, board, nullptr, nullptr, nullptr);
}

ViStatus _VI_FUNC viParseRsrcEx(ViSession rmSession, ViConstRsrc name, ViPUInt16 interfaceType, ViPUInt16 board,
                                ViChar resourceClass[], ViChar expandedName[], ViChar alias[])
{
    return sim_installation::instance().parseResource(rmSession, name, interfaceType, board, resourceClass,
                                                      expandedName, alias);
}

ViStatus _VI_FUNC viOpen(ViSession rmSession, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout, ViPSession session)
{
    // The installation takes the session pointer before mode and timeout, unlike the VISA
    // signature; kx4750_init leaves those last two out.
    return sim_installation::instance().open(rmSession, name, session, mode, timeout);
}

ViStatus _VI_FUNC viClose(ViObject object)
{
    return sim_installation::instance().close(object);
}

ViStatus _VI_FUNC viGetAttribute(ViObject object, ViAttr attribute, void *state)
{
    return sim_installation::instance().getAttribute(object, attribute, state);
}

ViStatus _VI_FUNC viSetAttribute(ViObject object, ViAttr attribute, ViAttrState state)
{
    return sim_installation::instance().setAttribute(object, attribute, state);
}

ViStatus _VI_FUNC viWrite(ViSession session, ViConstBuf buffer, ViUInt32 count, ViPUInt32 written)
{
    return sim_installation::instance().writeMessage(session, buffer, count, written);
}

ViStatus _VI_FUNC viRead(ViSession session, ViPBuf buffer, ViUInt32 count, ViPUInt32 got)
{
    return sim_installation::instance().readMessage(session, buffer, count, got);
}

ViStatus _VI_FUNC viClear(ViSession session)
{
    return sim_installation::instance().clear(session);
}

ViStatus _VI_FUNC viReadSTB(ViSession session, ViPUInt16 status)
{
    return sim_installation::instance().readStatusByte(session, status);
}

ViStatus _VI_FUNC viAssertTrigger(ViSession session, ViUInt16 protocol)
{
    return sim_installation::instance().assertTrigger(session, protocol);
}

// The file is written from its start, or appended to with VI_ATTR_FILE_APPEND_EN.
ViStatus _VI_FUNC viReadToFile(ViSession session, ViConstString fileName, ViUInt32 count, ViPUInt32 got)
{
    // Zeroed before the first check, so an early return reports no bytes.
    if (got)
        *got = 0;
    if (!fileName)
        return VI_ERROR_FILE_ACCESS;
    // The file is opened before the read: a target that cannot be written loses no answer, which
    // stays at the device for the next read.
    ViBoolean append = VI_FALSE;
    // The status is not examined: append already holds VI_FALSE, and the read below gives its own
    // answer about the session.
    viGetAttribute(session, VI_ATTR_FILE_APPEND_EN, &append);
    // Binary mode keeps the device's bytes as they are; text mode could translate line ends on
    // some platforms.
    std::FILE *file = std::fopen(fileName, append ? "ab" : "wb");
    if (!file)
        return VI_ERROR_FILE_ACCESS;
    // One call moves at most 1 MiB, which keeps a huge count from reserving that much memory. A
    // count of 3,000,000 asks the device for 1,048,576 bytes.
    std::vector<ViByte> buffer(std::min<ViUInt32>(count, 1u << 20));
    ViUInt32 read = 0;
    const ViStatus status = viRead(session, buffer.data(), static_cast<ViUInt32>(buffer.size()), &read);
    // Only errors stop here. A positive status, such as the one for a full buffer, still comes
    // with data, which is stored before the status is returned.
    if (status < VI_SUCCESS) {
        std::fclose(file);
        return status;
    }
    const bool written = std::fwrite(buffer.data(), 1, read, file) == read;
    // fclose stands first so that the file is closed even after a short write. It also flushes, so
    // a full disk may show only here.
    if (std::fclose(file) != 0 || !written)
        return VI_ERROR_FILE_IO;
    if (got)
        *got = read;
    return status;
}

ViStatus _VI_FUNC viWriteFromFile(ViSession session, ViConstString fileName, ViUInt32 count, ViPUInt32 written)
{
    if (written)
        *written = 0;
    if (!fileName)
        return VI_ERROR_FILE_ACCESS;
    std::FILE *file = std::fopen(fileName, "rb");
    if (!file)
        return VI_ERROR_FILE_ACCESS;
    std::vector<ViByte> buffer(std::min<ViUInt32>(count, 1u << 20));
    // A file shorter than count is no error: with a count of 100 and a file of 30 bytes, 30 are
    // sent.
    const size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
    // Asked before the close, because the stream cannot be queried afterwards. It separates a read
    // error from the end of the file, as both give a short read.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return VI_ERROR_FILE_IO;
    return viWrite(session, buffer.data(), static_cast<ViUInt32>(read), written);
}

// The object is ignored, so the text depends on the status alone.
ViStatus _VI_FUNC viStatusDesc(ViObject, ViStatus status, ViChar description[])
{
    if (!description)
        return VI_ERROR_USER_BUF;
    const char *text = sim_statusTable::textOf(status);
    if (text) {
        std::snprintf(description, VI_FIND_BUFLEN, "%s", text);
        return VI_SUCCESS;
    }
    // The cast shows negative codes as their 32-bit pattern: -1 reads 0xFFFFFFFF.
    std::snprintf(description, VI_FIND_BUFLEN, "Unknown status 0x%08X.", static_cast<unsigned>(status));
    return VI_WARN_UNKNOWN_STATUS;
}

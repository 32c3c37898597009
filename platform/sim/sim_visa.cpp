// The VISA entry points of the simulated installation.
#include "sim_installation.h"
#include "sim_statusTable.h"

#include <cstdio>
#include <cstring>

// The session returned here is what viFindRsrc, viParseRsrc and viOpen take as rmSession. All
// entry points, including the register ones, go through sim_installation::instance(), so handles
// obtained from one call can be passed to the others.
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

ViStatus _VI_FUNC viParseRsrc(ViSession rmSession, ViConstRsrc name, ViPUInt16 interfaceType, ViPUInt16 board)
{
    // The three nulls stand for the outputs only viParseRsrcEx has, so parseResource() must keep
    // accepting null for them.
    return sim_installation::instance().parseResource(rmSession, name, interfaceType, board, nullptr, nullptr, nullptr);
}

ViStatus _VI_FUNC viParseRsrcEx(ViSession rmSession, ViConstRsrc name, ViPUInt16 interfaceType, ViPUInt16 board,
                                ViChar resourceClass[], ViChar expandedName[], ViChar alias[])
{
    return sim_installation::instance().parseResource(rmSession, name, interfaceType, board, resourceClass,
                                                      expandedName, alias);
}

// Locks are not simulated: every access mode opens the same way.
ViStatus _VI_FUNC viOpen(ViSession rmSession, ViConstRsrc name, ViAccessMode, ViUInt32, ViPSession session)
{
    // Neither the access mode nor the ViUInt32 after it is passed on, so they cannot influence the
    // result.
    return sim_installation::instance().open(rmSession, name, session);
}

ViStatus _VI_FUNC viClose(ViObject object)
{
    return sim_installation::instance().close(object);
}

// The type behind state depends on the attribute: a ViInt16 for VI_ATTR_SLOT, a character buffer
// for VI_ATTR_RSRC_NAME. The void pointer carries no size, so the caller must supply the right
// storage.
ViStatus _VI_FUNC viGetAttribute(ViObject object, ViAttr attribute, void *state)
{
    return sim_installation::instance().getAttribute(object, attribute, state);
}

ViStatus _VI_FUNC viSetAttribute(ViObject object, ViAttr attribute, ViAttrState state)
{
    return sim_installation::instance().setAttribute(object, attribute, state);
}

ViStatus _VI_FUNC viEnableEvent(ViSession session, ViEventType event, ViUInt16 mechanism, ViEventFilter)
{
    // Enabling, disabling and discarding share eventCall() and differ only in the operation named
    // here. The event filter is dropped.
    return sim_installation::instance().eventCall(session, sim_installation::enableEvent, event, mechanism);
}

ViStatus _VI_FUNC viDisableEvent(ViSession session, ViEventType event, ViUInt16 mechanism)
{
    return sim_installation::instance().eventCall(session, sim_installation::disableEvent, event, mechanism);
}

ViStatus _VI_FUNC viDiscardEvents(ViSession session, ViEventType event, ViUInt16 mechanism)
{
    return sim_installation::instance().eventCall(session, sim_installation::discardEvents, event, mechanism);
}

ViStatus _VI_FUNC viWrite(ViSession session, ViConstBuf buffer, ViUInt32 count, ViPUInt32 written)
{
    return sim_installation::instance().writeMessage(session, buffer, count, written);
}

ViStatus _VI_FUNC viRead(ViSession session, ViPBuf buffer, ViUInt32 count, ViPUInt32 got)
{
    return sim_installation::instance().readMessage(session, buffer, count, got);
}

// The object is ignored, so the text depends on the status alone and can be asked for without an
// open session.
ViStatus _VI_FUNC viStatusDesc(ViObject, ViStatus status, ViChar description[])
{
    if (!description)
        return VI_ERROR_USER_BUF;
    const char *text = sim_statusTable::textOf(status);
    if (text) {
        // The caller's buffer must hold VI_FIND_BUFLEN characters; a longer text is cut to fit,
        // with its terminating null.
        std::snprintf(description, VI_FIND_BUFLEN, "%s", text);
        return VI_SUCCESS;
    }
    // The cast gives %X the unsigned value it expects: a status of -1 without a table text is
    // written as 0xFFFFFFFF. The buffer is filled in this case too, although the return value is a
    // warning.
    std::snprintf(description, VI_FIND_BUFLEN, "Unknown status 0x%08X.", static_cast<unsigned>(status));
    return VI_WARN_UNKNOWN_STATUS;
}

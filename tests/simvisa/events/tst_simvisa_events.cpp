// The simulated installation as a standard VISA library, through the VISA calls alone.
// VISA events: enabling and disabling, the types each resource has, queues and their
// length, waits, handlers, and module interrupts as VXI events.
#include "simvisa_lab.h"

#include <QtTest>

#include <future>
#include <thread>

using namespace simvisaLab;

// Drives the event calls on sessions of several resources and checks the exact status of each
// answer. Occurrences are raised from outside the VISA calls, by kxsim::requestService() or
// raiseInterrupt(), and come back through a session's queue or an installed handler. A mechanism
// has to be enabled on the session before an occurrence is raised, or the occurrence is lost to
// it. Where delivery happens on another thread, the tests call kxsim::waitForEventHandlers() or
// waitForInterrupts() before they look at the result. The lab is loaded anew before each test and
// each data row.
class tst_simvisa_events : public QObject
{
    Q_OBJECT

private slots:
    void init() { loadLab(); }
    void cleanupTestCase() { kxsim::reset(); }

    void events();
    void eventTypesFollowTheResource_data();
    void eventTypesFollowTheResource();
    void queuedServiceRequests();
    void queueKeepsItsLength();
    void infiniteEventWaitEndsOnAnEvent();
    void handlersRunOnTheLibraryThread();
    void moduleInterruptsAreVxiEvents();
    void anEventContextIsNoSession();
};

// One session through a sequence of calls: each step's status depends on the steps before it.
void tst_simvisa_events::events()
{
    enum call_t { enable, disable, discard };
    struct step_t {
        const char *what;
        call_t call;
        ViEventType event;
        ViUInt16 mechanism;
        ViStatus status;
    };
    // The order of the rows matters. The second enable answers VI_SUCCESS_EVENT_EN because the
    // first row already switched the queue on, and the refused rows between must leave it on for
    // "disable" to answer VI_SUCCESS. "enable another" is there to give "disable everything"
    // something to disable; the same call directly after it then answers VI_SUCCESS_EVENT_DIS.
    const step_t steps[] = {
        {"enable queue", enable, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS},
        {"enable again", enable, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS_EVENT_EN},
        {"handler without one installed", enable, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_ERROR_HNDLR_NINSTALLED},
        {"unknown event", enable, 0x3FFF2FFF, VI_QUEUE, VI_ERROR_INV_EVENT},
        {"enable all enabled", enable, VI_ALL_ENABLED_EVENTS, VI_QUEUE, VI_ERROR_INV_EVENT},
        {"two mechanisms at once", enable, VI_EVENT_TRIG, VI_QUEUE | VI_HNDLR, VI_ERROR_INV_MECH},
        {"discard", discard, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS_QUEUE_EMPTY},
        {"disable", disable, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS},
        {"disable again", disable, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_SUCCESS_EVENT_DIS},
        {"enable another", enable, VI_EVENT_TRIG, VI_QUEUE, VI_SUCCESS},
        {"disable everything", disable, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH, VI_SUCCESS},
        {"nothing left", disable, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH, VI_SUCCESS_EVENT_DIS},
        {"discard everything", discard, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH, VI_SUCCESS_QUEUE_EMPTY},
        {"no mechanism", disable, VI_EVENT_TRIG, 0, VI_ERROR_INV_MECH},
    };
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    for (const step_t &step : steps) {
        ViStatus status = VI_ERROR_SYSTEM_ERROR;
        if (step.call == enable)
            status = viEnableEvent(session, step.event, step.mechanism, VI_NULL);
        else if (step.call == disable)
            status = viDisableEvent(session, step.event, step.mechanism);
        else
            status = viDiscardEvents(session, step.event, step.mechanism);
        // The first wrong status ends the test and names its row, since the rows after it would
        // start from a different state.
        QVERIFY2(status == step.status, step.what);
    }
    QCOMPARE(viEnableEvent(0x7FFFFFFF, VI_EVENT_TRIG, VI_QUEUE, VI_NULL), VI_ERROR_INV_OBJECT);
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN];
    QCOMPARE(viFindRsrc(rm.session, "?*", &list, &count, name), VI_SUCCESS);
    // A find list is a live object but has no events, so the answer is an unsupported operation,
    // not the invalid object that the unknown handle above gets.
    QCOMPARE(viDisableEvent(list, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_ERROR_NSUP_OPER);
}

// The VISA constants are cast to uint and int because QFETCH and the streamed values must have
// exactly the type of their column.
void tst_simvisa_events::eventTypesFollowTheResource_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<uint>("event");
    QTest::addColumn<int>("status");
    QTest::newRow("signal on VXI") << vxiDevice << uint(VI_EVENT_VXI_SIGP) << int(VI_SUCCESS);
    QTest::newRow("trigger on VXI") << vxiDevice << uint(VI_EVENT_TRIG) << int(VI_SUCCESS);
    QTest::newRow("signal on TCPIP") << network << uint(VI_EVENT_VXI_SIGP) << int(VI_ERROR_INV_EVENT);
    QTest::newRow("VME interrupt on GPIB")
        << "GPIB0::9::INSTR" << uint(VI_EVENT_VXI_VME_INTR) << int(VI_ERROR_INV_EVENT);
    QTest::newRow("service request on serial") << "ASRL1::INSTR" << uint(VI_EVENT_SERVICE_REQ) << int(VI_SUCCESS);
    QTest::newRow("completion on TCPIP") << network << uint(VI_EVENT_IO_COMPLETION) << int(VI_SUCCESS);
    QTest::newRow("clear (servants only)") << network << uint(VI_EVENT_CLEAR) << int(VI_ERROR_INV_EVENT);
}

// Runs once for each row above. Only the enabling is tested: whether a resource has an event type
// shows in that call's status, with no occurrence raised.
void tst_simvisa_events::eventTypesFollowTheResource()
{
    QFETCH(QString, resource);
    QFETCH(uint, event);
    resourceManager rm;
    const ViSession session = rm.open(resource.toLatin1().constData());
    // Compares with the status column of the current row.
    QTEST(int(viEnableEvent(session, event, VI_QUEUE, VI_NULL)), "status");
}

// Follows service requests through one session's queue: not enabled, enabled but empty, delivered,
// discarded and disabled, each with a status of its own.
void tst_simvisa_events::queuedServiceRequests()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, &event), VI_ERROR_NENABLED);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 40, &type, &event), VI_ERROR_TMO);
    // The wait must last its full 40 ms; an early VI_ERROR_TMO would pass the line above.
    QVERIFY(clock.elapsed() >= 40);
    QVERIFY(kxsim::requestService(network));
    // The request is already queued, so a time-out of zero is enough. The wait names no type of
    // its own, which is why the type it reports is checked next.
    QCOMPARE(viWaitOnEvent(session, VI_ALL_ENABLED_EVENTS, 0, &type, &event), VI_SUCCESS);
    QCOMPARE(type, ViEventType(VI_EVENT_SERVICE_REQ));
    ViEventType attributeType = 0;
    QCOMPARE(viGetAttribute(event, VI_ATTR_EVENT_TYPE, &attributeType), VI_SUCCESS);
    QCOMPARE(attributeType, ViEventType(VI_EVENT_SERVICE_REQ));
    ViUInt32 timeout = 0;
    // The context belongs to the event, so a session attribute such as the time-out is not
    // supported on it.
    QCOMPARE(viGetAttribute(event, VI_ATTR_TMO_VALUE, &timeout), VI_ERROR_NSUP_ATTR);
    QCOMPARE(viClose(event), VI_SUCCESS);
    QCOMPARE(viGetAttribute(event, VI_ATTR_EVENT_TYPE, &attributeType), VI_ERROR_INV_OBJECT);

    // Discarded and disabled occurrences never reach a wait; others' sessions get their own.
    QVERIFY(kxsim::requestService(network));
    // VI_SUCCESS means that something was discarded; an empty queue would answer
    // VI_SUCCESS_QUEUE_EMPTY, as in events(). The wait after it times out because the queue is
    // still enabled.
    QCOMPARE(viDiscardEvents(session, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_ERROR_TMO);
    QCOMPARE(viDisableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS);
    QVERIFY(kxsim::requestService(network));
    // Two different refusals: the first type is one this resource has but which is now disabled,
    // the second is one it does not have at all.
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_ERROR_NENABLED);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_VXI_SIGP, 0, &type, nullptr), VI_ERROR_INV_EVENT);
}

// With a length of two, three requests leave two in the queue. The first wait takes one and
// reports another behind it, the second takes the last, and the third finds nothing.
void tst_simvisa_events::queueKeepsItsLength()
{
    resourceManager rm;
    const ViSession session = rm.open(vxiDevice);
    QCOMPARE(viSetAttribute(session, VI_ATTR_MAX_QUEUE_LENGTH, 2), VI_SUCCESS);
    // Zero is refused and must not replace the length of two set just before; the count of waits
    // below depends on that.
    QCOMPARE(viSetAttribute(session, VI_ATTR_MAX_QUEUE_LENGTH, 0), VI_ERROR_NSUP_ATTR_STATE);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    for (int i = 0; i < 3; ++i)
        QVERIFY(kxsim::requestService(vxiDevice));
    ViEventType type = 0;
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_SUCCESS_QUEUE_NEMPTY);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_SUCCESS);
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_ERROR_TMO);
}

void tst_simvisa_events::infiniteEventWaitEndsOnAnEvent()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // The wait blocks its thread, so it runs on one of its own while the test's thread raises the
    // request.
    std::future<ViStatus> waited = std::async(std::launch::async, [session] {
        ViEventType type = 0;
        return viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, VI_TMO_INFINITE, &type, nullptr);
    });
    // Still waiting after 30 ms: an infinite time-out must not return before there is an event.
    QCOMPARE(int(waited.wait_for(std::chrono::milliseconds(30))), int(std::future_status::timeout));
    QVERIFY(kxsim::requestService(network));
    QCOMPARE(int(waited.wait_for(std::chrono::seconds(10))), int(std::future_status::ready));
    QCOMPARE(waited.get(), VI_SUCCESS);
}

namespace {

// What one handler saw, filled in by recordCall() on the library's thread. The fields have no
// lock, so a test reads them only after kxsim::waitForEventHandlers().
struct handlerCall {
    std::thread::id thread;
    ViSession session = VI_NULL;
    ViEventType type = 0;
    ViEventType attributeType = 0;
    int calls = 0;
};

// The user value is the pointer given to viInstallHandler, here the handlerCall to fill in. The
// event's type is read inside the handler, while its context is still open, and kept beside the
// type passed as an argument so that the test can compare both.
ViStatus _VI_FUNCH recordCall(ViSession session, ViEventType type, ViEvent event, ViAddr user)
{
    auto *call = static_cast<handlerCall *>(user);
    call->thread = std::this_thread::get_id();
    call->session = session;
    call->type = type;
    viGetAttribute(event, VI_ATTR_EVENT_TYPE, &call->attributeType);
    ++call->calls;
    return VI_SUCCESS;
}

} // namespace

// Takes one handler through its whole life: refused enabling and installing, a call, suspension,
// and uninstalling. The running count in call.calls shows at each stage whether an occurrence was
// delivered.
void tst_simvisa_events::handlersRunOnTheLibraryThread()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    handlerCall call;
    // Enabling handlers needs one installed first; the same call succeeds below once recordCall is
    // in place.
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_ERROR_HNDLR_NINSTALLED);
    QCOMPARE(viInstallHandler(session, VI_EVENT_SERVICE_REQ, nullptr, &call), VI_ERROR_INV_HNDLR_REF);
    QCOMPARE(viInstallHandler(session, VI_EVENT_VXI_SIGP, recordCall, &call), VI_ERROR_INV_EVENT);
    QCOMPARE(viInstallHandler(session, VI_EVENT_SERVICE_REQ, recordCall, &call), VI_SUCCESS);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_SUCCESS);
    QVERIFY(kxsim::requestService(network));
    kxsim::waitForEventHandlers();
    QCOMPARE(call.calls, 1);
    QVERIFY(call.thread != std::this_thread::get_id());
    QCOMPARE(call.session, session);
    QCOMPARE(call.type, ViEventType(VI_EVENT_SERVICE_REQ));
    QCOMPARE(call.attributeType, ViEventType(VI_EVENT_SERVICE_REQ));

    // Suspended handlers keep the occurrences until they are enabled again.
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_SUSPEND_HNDLR, VI_NULL), VI_SUCCESS);
    QVERIFY(kxsim::requestService(network));
    kxsim::waitForEventHandlers();
    QCOMPARE(call.calls, 1);
    // No new request is raised here: the count goes from 1 to 2 through the occurrence kept during
    // the suspension.
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_SUCCESS);
    kxsim::waitForEventHandlers();
    QCOMPARE(call.calls, 2);

    // A handler is identified by function and user value together, so the right function with a
    // null user value matches nothing and the handler stays installed.
    QCOMPARE(viUninstallHandler(session, VI_EVENT_SERVICE_REQ, recordCall, nullptr), VI_ERROR_INV_HNDLR_REF);
    QCOMPARE(viUninstallHandler(session, VI_EVENT_SERVICE_REQ, recordCall, &call), VI_SUCCESS);
    // Even the wildcard finds nothing, which shows that the call before removed the last handler.
    QCOMPARE(viUninstallHandler(session, VI_EVENT_SERVICE_REQ, VI_ANY_HNDLR, nullptr), VI_ERROR_INV_HNDLR_REF);
    QVERIFY(kxsim::requestService(network));
    kxsim::waitForEventHandlers();
    QCOMPARE(call.calls, 2);
}

// A single interrupt reaches the VXI session as two events, a signal and a VME interrupt, each
// waited for by its own type. The network session is enabled as well, to show that the interrupt
// does not reach it.
void tst_simvisa_events::moduleInterruptsAreVxiEvents()
{
    resourceManager rm;
    const ViSession vxi = rm.open(vxiDevice);
    // This local hides the lab's network for the rest of the function, so the resource is spelled
    // out: in its own initializer the name would already mean the session.
    const ViSession network = rm.open("TCPIP0::10.0.0.5::inst0::INSTR");
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_VXI_SIGP, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_VXI_VME_INTR, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QCOMPARE(viEnableEvent(network, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QVERIFY(kxsim::raiseInterrupt(vxiDevice, 4, 2));
    // The waits below have a time-out of zero, so the interrupt must have been delivered before
    // they start.
    kxsim::waitForInterrupts();
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    QCOMPARE(viWaitOnEvent(vxi, VI_EVENT_VXI_SIGP, 0, &type, &event), VI_SUCCESS);
    ViUInt16 statusId = 0;
    QCOMPARE(viGetAttribute(event, VI_ATTR_SIGP_STATUS_ID, &statusId), VI_SUCCESS);
    QCOMPARE(statusId, ViUInt16(0x0210)); // line 2 (of group 4) above logical address 16
    viClose(event);
    QCOMPARE(viWaitOnEvent(vxi, VI_EVENT_VXI_VME_INTR, 0, &type, &event), VI_SUCCESS);
    ViInt16 level = 0;
    QCOMPARE(viGetAttribute(event, VI_ATTR_RECV_INTR_LEVEL, &level), VI_SUCCESS);
    // The expected level is asked of the simulation, so the test does not depend on which line the
    // lab gives the device.
    QCOMPARE(level, ViInt16(kxsim::vxiIrqLine(vxiDevice)));
    viClose(vxi); // closes its event too
    QCOMPARE(viGetAttribute(event, VI_ATTR_EVENT_TYPE, &type), VI_ERROR_INV_OBJECT);
    QCOMPARE(viWaitOnEvent(network, VI_EVENT_SERVICE_REQ, 0, &type, nullptr), VI_ERROR_TMO);
}

// An event context answers its own attributes; a session's operation on it is one it does not
// support, and once its session is closed it is gone.
void tst_simvisa_events::anEventContextIsNoSession()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    QCOMPARE(viEnableEvent(session, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QVERIFY(kxsim::requestService(network));
    ViEventType type = 0;
    ViEvent context = VI_NULL;
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_SERVICE_REQ, 1000, &type, &context), VI_SUCCESS);
    ViEventType carried = 0;
    QCOMPARE(viGetAttribute(context, VI_ATTR_EVENT_TYPE, &carried), VI_SUCCESS);
    QCOMPARE(carried, ViEventType(VI_EVENT_SERVICE_REQ));

    ViByte buffer[8];
    ViUInt32 count = 0;
    ViUInt16 statusByte = 0;
    // The calls are made here, in order, while the array is being filled; the loop below only
    // checks their statuses. The array must therefore stay ahead of viClose(session), after which
    // the context is no longer an object.
    const std::pair<const char *, ViStatus> calls[] = {
        {"viRead", viRead(context, buffer, sizeof buffer, &count)},
        {"viClear", viClear(context)},
        {"viReadSTB", viReadSTB(context, &statusByte)},
        {"viLock", viLock(context, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr)},
        {"viEnableEvent", viEnableEvent(context, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL)},
        {"viWaitOnEvent", viWaitOnEvent(context, VI_EVENT_SERVICE_REQ, 0, &type, nullptr)},
    };
    for (const auto &call : calls)
        QVERIFY2(call.second == VI_ERROR_NSUP_OPER, call.first);

    // The context is left open on purpose, so that closing the session is what ends it. Its handle
    // is then unknown, and even viClose, which an open context accepts, answers
    // VI_ERROR_INV_OBJECT.
    QCOMPARE(viClose(session), VI_SUCCESS);
    QCOMPARE(viGetAttribute(context, VI_ATTR_EVENT_TYPE, &carried), VI_ERROR_INV_OBJECT);
    QCOMPARE(viClose(context), VI_ERROR_INV_OBJECT);
}

QTEST_GUILESS_MAIN(tst_simvisa_events)
#include "tst_simvisa_events.moc"

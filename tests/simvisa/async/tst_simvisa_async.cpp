// The simulated installation as a standard VISA library, through the VISA calls alone.
// Asynchronous I/O: the completions of reads, writes and moves, and viTerminate.
#include "simvisa_lab.h"

#include <QtTest>

using namespace simvisaLab;

// Each test takes a fresh lab and opens its sessions through a resourceManager. It enables I/O
// completions for the queue before starting a transfer, so that none can finish unseen. The call's
// returned job identifier is then held against the one nextCompletion() reads out of the queued
// event, which ties each completion to its own transfer. One test lets transfers finish, the other
// keeps a read waiting until viTerminate ends it.
class tst_simvisa_async : public QObject
{
    Q_OBJECT

private slots:
    void init() { loadLab(); }
    void cleanupTestCase() { kxsim::reset(); }

    void asynchronousTransfersComplete();
    void terminateAbortsAWaitingRead();
};

namespace {

// The next I/O completion on the session, with its status, job and count.
struct completion {
    // Both statuses start as an error, so a wait that fails, or an attribute that is not filled
    // in, cannot pass for a success.
    ViStatus waited = VI_ERROR_SYSTEM_ERROR;
    ViStatus status = VI_ERROR_SYSTEM_ERROR;
    ViJobId job = VI_NULL;
    ViUInt32 count = 0;
    ViAddr buffer = nullptr;
};

// Waits up to five seconds. When the wait fails there is no event to read, so the other fields
// keep their starting values and the caller sees the reason in waited.
completion nextCompletion(ViSession session)
{
    completion done;
    ViEventType type = 0;
    ViEvent event = VI_NULL;
    done.waited = viWaitOnEvent(session, VI_EVENT_IO_COMPLETION, 5000, &type, &event);
    if (done.waited < VI_SUCCESS)
        return done;
    // The attributes are copied out before viClose(event), since the context answers nothing once
    // closed.
    viGetAttribute(event, VI_ATTR_STATUS, &done.status);
    viGetAttribute(event, VI_ATTR_JOB_ID, &done.job);
    viGetAttribute(event, VI_ATTR_RET_COUNT_32, &done.count);
    viGetAttribute(event, VI_ATTR_BUFFER, &done.buffer);
    viClose(event);
    return done;
}

} // namespace

void tst_simvisa_async::asynchronousTransfersComplete()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    QCOMPARE(viEnableEvent(session, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // Six bytes are sent: the five of *IDN? and the newline, without the literal's terminating
    // zero.
    static const ViByte query[] = "*IDN?\n";
    ViJobId job = VI_NULL;
    QCOMPARE(viWriteAsync(session, query, 6, &job), VI_SUCCESS);
    QVERIFY(job != VI_NULL);
    completion done = nextCompletion(session);
    QCOMPARE(done.waited, VI_SUCCESS);
    QCOMPARE(done.status, VI_SUCCESS);
    QCOMPARE(done.job, job);
    QCOMPARE(done.count, ViUInt32(6));

    ViByte answer[64] = {};
    QCOMPARE(viReadAsync(session, answer, sizeof answer, &job), VI_SUCCESS);
    done = nextCompletion(session);
    QCOMPARE(done.status, VI_SUCCESS);
    QCOMPARE(done.job, job);
    QCOMPARE(done.buffer, static_cast<ViAddr>(answer));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(answer), int(done.count)), QByteArray("Maker,5120,77,1.0\n"));

    // Moves between spaces are done at once; their completion comes all the same.
    const ViSession vxi = rm.open(vxiDevice);
    QCOMPARE(viEnableEvent(vxi, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    QCOMPARE(viMoveAsync(vxi, VI_A16_SPACE, 0x20, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1, &job),
             VI_SUCCESS_SYNC);
    done = nextCompletion(vxi);
    QCOMPARE(done.status, VI_SUCCESS);
    QCOMPARE(done.job, job);
    // A handle that names no session is refused by the call itself, with no job to wait for.
    QCOMPARE(viReadAsync(0x7FFFFFF0, answer, sizeof answer, &job), VI_ERROR_INV_OBJECT);
}

void tst_simvisa_async::terminateAbortsAWaitingRead()
{
    resourceManager rm;
    const ViSession session = rm.open(network);
    // Without a time limit the read cannot end by itself, so the abort below can only come from
    // viTerminate.
    QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    QCOMPARE(viEnableEvent(session, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    ViByte answer[16];
    ViJobId job = VI_NULL;
    QCOMPARE(viReadAsync(session, answer, sizeof answer, &job), VI_SUCCESS);
    ViEventType type = 0;
    // No query was written, so there is no answer to read and no completion within 30 ms.
    QCOMPARE(viWaitOnEvent(session, VI_EVENT_IO_COMPLETION, 30, &type, nullptr), VI_ERROR_TMO);
    QVERIFY(kxsim::waitForWaitingReads(network));
    // A wrong degree and an unknown job are refused without touching the read: the third call
    // still finds it to abort.
    QCOMPARE(viTerminate(session, 1, job), VI_ERROR_INV_DEGREE);
    QCOMPARE(viTerminate(session, VI_NULL, job + 1000), VI_ERROR_INV_JOB_ID);
    QCOMPARE(viTerminate(session, VI_NULL, job), VI_SUCCESS);
    const completion done = nextCompletion(session);
    QCOMPARE(done.waited, VI_SUCCESS);
    QCOMPARE(done.status, VI_ERROR_ABORT);
    QCOMPARE(done.job, job);
    // An aborted job still delivers its completion, here with no bytes transferred.
    QCOMPARE(done.count, ViUInt32(0));
}

QTEST_GUILESS_MAIN(tst_simvisa_async)
#include "tst_simvisa_async.moc"

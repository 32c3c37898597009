// The simulated installation as a standard VISA library, through the VISA calls alone.
// Locks on resources: exclusive and shared, waiting for a lock, the operations a lock
// guards, locks taken at open.
#include "simvisa_lab.h"

#include <QtTest>

#include <functional>
#include <future>
#include <map>

using namespace simvisaLab;

// Checks who may use a resource while a session holds a lock on it, using two or more sessions
// opened on the same resource. One session locks, another tries to lock or operate, and the
// returned status shows whether it was let in, refused or left waiting. Locks belong to sessions,
// so a single thread can play both sides; the two tests where a wait must end early run the
// waiting viLock in a second thread. Each test function and data row starts from loadLab(), and
// the table-driven tests cover guarded operations and the access modes of viOpen.
class tst_simvisa_locks : public QObject
{
    Q_OBJECT

private slots:
    // Called for every data row too, so each row begins with a newly loaded lab.
    void init() { loadLab(); }
    void cleanupTestCase() { kxsim::reset(); }

    void exclusiveLocksNestAndExclude();
    void sharedLocksTakeTheirKey();
    void longKeysAreRefused();
    void lockWaitEndsOnUnlock();
    void lockWaitEndsWhenItsSessionCloses();
    void lockGuardsOperations_data();
    void lockGuardsOperations();
    void openAccessModes_data();
    void openAccessModes();
};

// Takes the exclusive lock twice and gives it back twice, checking after each step what the second
// session may do. The order matters, because every status depends on how many locks are held at
// that point.
void tst_simvisa_locks::exclusiveLocksNestAndExclude()
{
    resourceManager rm;
    const ViSession owner = rm.open(vxiDevice);
    const ViSession other = rm.open(vxiDevice);
    ViUInt16 value = 0;
    // 99 is no lock state, so the comparison below shows that the attribute was really written.
    ViAccessMode state = 99;
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    // A repeated lock by the holder succeeds and is counted, with a status of its own. Two unlocks
    // are now needed.
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS_NESTED_EXCLUSIVE);
    QCOMPARE(viGetAttribute(other, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    QCOMPARE(state, ViAccessMode(VI_EXCLUSIVE_LOCK));
    QCOMPARE(viIn16(owner, VI_A16_SPACE, 0, &value), VI_SUCCESS);
    QCOMPARE(viIn16(other, VI_A16_SPACE, 0, &value), VI_ERROR_RSRC_LOCKED);
    QCOMPARE(viOut16(other, VI_A16_SPACE, 0x20, 1), VI_ERROR_RSRC_LOCKED);
    QElapsedTimer clock;
    clock.start();
    // A shared request can't join an exclusive lock either, so it waits its full 40 ms and then
    // fails. The clock shows that it did wait and was not refused at once.
    QCOMPARE(viLock(other, VI_SHARED_LOCK, 40, nullptr, nullptr), VI_ERROR_TMO);
    QVERIFY(clock.elapsed() >= 40);
    // The resource is locked, but not by this session, and a session can give back just its own
    // locks.
    QCOMPARE(viUnlock(other), VI_ERROR_SESN_NLOCKED);
    // The count goes from 2 to 1, and the status says that an exclusive lock is still held. The
    // other session therefore stays shut out until the second unlock.
    QCOMPARE(viUnlock(owner), VI_SUCCESS_NESTED_EXCLUSIVE);
    QCOMPARE(viIn16(other, VI_A16_SPACE, 0, &value), VI_ERROR_RSRC_LOCKED);
    QCOMPARE(viUnlock(owner), VI_SUCCESS);
    QCOMPARE(viIn16(other, VI_A16_SPACE, 0, &value), VI_SUCCESS);
    QCOMPARE(viGetAttribute(other, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    QCOMPARE(state, ViAccessMode(VI_NO_LOCK));
    QCOMPARE(viUnlock(owner), VI_ERROR_SESN_NLOCKED);
    // The valid types are 1 for exclusive and 2 for shared; 3 would be both at once and is refused
    // as a type.
    QCOMPARE(viLock(owner, 3, 0, nullptr, nullptr), VI_ERROR_INV_LOCK_TYPE);

    // Closing the owner lets the others in; locks on one resource leave the others alone.
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    const ViSession elsewhere = rm.open(network);
    // The 16-bit variable is reused for the status byte. The call succeeds while the VXI device is
    // still locked.
    QCOMPARE(viReadSTB(elsewhere, &value), VI_SUCCESS);
    // The owner closes without unlocking first, so the read that follows succeeds only if closing
    // gave the lock back.
    QCOMPARE(viClose(owner), VI_SUCCESS);
    QCOMPARE(viIn16(other, VI_A16_SPACE, 0, &value), VI_SUCCESS);
}

// Two sessions share a key and a third stays outside. The first then adds an exclusive lock on top
// of its shared ones, and the unlocks are counted down to nothing before a key is generated.
void tst_simvisa_locks::sharedLocksTakeTheirKey()
{
    resourceManager rm;
    const ViSession first = rm.open(network);
    const ViSession second = rm.open(network);
    const ViSession outsider = rm.open(network);
    ViChar key[VI_FIND_BUFLEN] = {};
    // The requested key is copied to the caller's buffer, so the holder learns the key in the same
    // way whether it chose it or was given one.
    QCOMPARE(viLock(first, VI_SHARED_LOCK, 0, "bench-7", key), VI_SUCCESS);
    QCOMPARE(QByteArray(key), QByteArray("bench-7"));
    // A session that already shares the lock needs no key to nest it. The first session now holds
    // two shared locks.
    QCOMPARE(viLock(first, VI_SHARED_LOCK, 0, nullptr, key), VI_SUCCESS_NESTED_SHARED);
    QCOMPARE(viLock(second, VI_SHARED_LOCK, 0, "bench-7", key), VI_SUCCESS);
    // A wrong key, no key and an exclusive request all end alike. With a timeout of 0 the refusal
    // comes as VI_ERROR_TMO, not as an error about the key.
    QCOMPARE(viLock(outsider, VI_SHARED_LOCK, 0, "other", key), VI_ERROR_TMO);
    QCOMPARE(viLock(outsider, VI_SHARED_LOCK, 0, nullptr, key), VI_ERROR_TMO);
    QCOMPARE(viLock(outsider, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_ERROR_TMO);
    ViUInt16 status = 0;
    // Sharing the lock is what gives access: the second session operates normally, while the
    // outsider is refused as it would be under an exclusive lock.
    QCOMPARE(viReadSTB(second, &status), VI_SUCCESS);
    QCOMPARE(viReadSTB(outsider, &status), VI_ERROR_RSRC_LOCKED);
    ViAccessMode state = 0;
    QCOMPARE(viGetAttribute(outsider, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    QCOMPARE(state, ViAccessMode(VI_SHARED_LOCK));
    // A holder of the shared lock may also take it exclusively once no one else shares it.
    QCOMPARE(viLock(first, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_ERROR_TMO);
    // Leaves the first session as the sole holder, which is what the next exclusive request needs.
    QCOMPARE(viUnlock(second), VI_SUCCESS);
    QCOMPARE(viLock(first, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    // The first session holds two shared locks and one exclusive. This unlock takes off the
    // exclusive one, and the status reports that shared locks remain.
    QCOMPARE(viUnlock(first), VI_SUCCESS_NESTED_SHARED);
    // Without a requested key the first taker is given one to hand on.
    QCOMPARE(viUnlock(first), VI_SUCCESS_NESTED_SHARED);
    // The last of the three unlocks reports plain success, so nothing is locked when the outsider
    // asks next.
    QCOMPARE(viUnlock(first), VI_SUCCESS);
    QCOMPARE(viLock(outsider, VI_SHARED_LOCK, 0, nullptr, key), VI_SUCCESS);
    // The outsider asked without a key, so whatever stands in the buffer came from the library.
    QVERIFY(key[0] != '\0');
    // Joining with the generated key proves that it is valid and not just some text. The caller
    // knows the key already and passes no buffer for it.
    QCOMPARE(viLock(second, VI_SHARED_LOCK, 0, key, nullptr), VI_SUCCESS);
}

// A key fits the caller's key buffer with its NUL, or it is refused and nothing is locked.
void tst_simvisa_locks::longKeysAreRefused()
{
    resourceManager rm;
    const ViSession first = rm.open(network);
    const ViSession other = rm.open(network);
    // Starts with a character in it, so the check below can tell that a refusal empties the
    // buffer.
    ViChar key[VI_FIND_BUFLEN] = {'k'};
    // VI_FIND_BUFLEN is 256, so the longest key has 255 characters and fills the buffer together
    // with its NUL. One character more leaves no room for the NUL.
    const std::string longest(VI_FIND_BUFLEN - 1, 'k');
    const std::string tooLong(VI_FIND_BUFLEN, 'k');
    QCOMPARE(viLock(first, VI_SHARED_LOCK, 0, tooLong.c_str(), key), VI_ERROR_INV_ACCESS_KEY);
    QCOMPARE(key[0], '\0');
    QCOMPARE(viLock(other, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS); // nothing was locked
    QCOMPARE(viUnlock(other), VI_SUCCESS);
    QCOMPARE(viLock(first, VI_SHARED_LOCK, 0, longest.c_str(), key), VI_SUCCESS);
    QCOMPARE(std::string(key), longest);
    // The length is checked even while another session holds the lock: the answer is an invalid
    // key, not the timeout that a merely different key would give.
    QCOMPARE(viLock(other, VI_SHARED_LOCK, 0, (longest + "k").c_str(), key), VI_ERROR_INV_ACCESS_KEY);
    QCOMPARE(viLock(other, VI_SHARED_LOCK, 0, longest.c_str(), key), VI_SUCCESS);
}

// Proves that a waiting viLock is woken by the unlock and then really owns the lock. A second
// thread is needed because the wait has no time limit of its own.
void tst_simvisa_locks::lockWaitEndsOnUnlock()
{
    resourceManager rm;
    const ViSession owner = rm.open(vxiDevice);
    const ViSession waiter = rm.open(vxiDevice);
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    // The launch policy forces a real thread. A deferred call would run inside get() and wait_for
    // would never report it as ready.
    std::future<ViStatus> locked = std::async(
        std::launch::async, [waiter] { return viLock(waiter, VI_EXCLUSIVE_LOCK, VI_TMO_INFINITE, nullptr, nullptr); });
    // Here the timeout is the wanted result: after 30 ms the waiter must still be waiting, since
    // the owner has not unlocked.
    QCOMPARE(int(locked.wait_for(std::chrono::milliseconds(30))), int(std::future_status::timeout));
    QCOMPARE(viUnlock(owner), VI_SUCCESS);
    // The limit of 10 seconds is generous because just a wait that was never woken should reach
    // it.
    QCOMPARE(int(locked.wait_for(std::chrono::seconds(10))), int(std::future_status::ready));
    QCOMPARE(locked.get(), VI_SUCCESS);
    ViUInt16 value = 0;
    // The roles have changed: the former owner is now the one refused, so the lock did pass to the
    // waiter.
    QCOMPARE(viIn16(owner, VI_A16_SPACE, 0, &value), VI_ERROR_RSRC_LOCKED);
}

// Closed before the wait began or during it: either way the wait ends, and nothing is left locked
// in the closed session's name.
void tst_simvisa_locks::lockWaitEndsWhenItsSessionCloses()
{
    resourceManager rm;
    const ViSession owner = rm.open(vxiDevice);
    const ViSession waiter = rm.open(vxiDevice);
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    std::future<ViStatus> locked = std::async(
        std::launch::async, [waiter] { return viLock(waiter, VI_EXCLUSIVE_LOCK, VI_TMO_INFINITE, nullptr, nullptr); });
    // No pause comes before the close, so it may overtake the thread's viLock or interrupt its
    // wait. The expected result is the same in both orders.
    QCOMPARE(viClose(waiter), VI_SUCCESS);
    QCOMPARE(int(locked.wait_for(std::chrono::seconds(10))), int(std::future_status::ready));
    // The wait reports that its session is gone, neither success nor a timeout.
    QCOMPARE(locked.get(), VI_ERROR_INV_OBJECT);
    QCOMPARE(viUnlock(owner), VI_SUCCESS);
    // Starts as locked, so the final comparison needs a real answer. If the closed session had
    // been granted the lock on the owner's unlock, the state would still be exclusive.
    ViAccessMode state = VI_EXCLUSIVE_LOCK;
    QCOMPARE(viGetAttribute(owner, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    QCOMPARE(state, ViAccessMode(VI_NO_LOCK));
}

// Splits the operations into those a foreign lock refuses and those it lets through, each with a
// resource that supports the operation.
void tst_simvisa_locks::lockGuardsOperations_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("guarded");
    const QString vxi = QString::fromLatin1(vxiDevice), tcpip = QString::fromLatin1(network);
    // Each operation name must also be a key of the calls map in the test below, which looks it up
    // with at(). A global attribute such as the baud rate belongs to the resource and is guarded;
    // a local one such as the timeout belongs to the session.
    const std::pair<QString, QString> guarded[] = {
        {tcpip, "viRead"},
        {tcpip, "viWrite"},
        {tcpip, "viReadAsync"},
        {tcpip, "viWriteAsync"},
        {tcpip, "viClear"},
        {tcpip, "viReadSTB"},
        {tcpip, "viAssertTrigger"},
        {vxi, "viIn16"},
        {vxi, "viOut16"},
        {vxi, "viMoveIn16"},
        {vxi, "viMoveOut16"},
        {vxi, "viMove"},
        {vxi, "viMapAddress"},
        {vxi, "viUnmapAddress"},
        {vxi, "viMemAlloc"},
        {vxi, "viMemFree"},
        {"GPIB0::9::INSTR", "viGpibControlREN"},
        {"ASRL1::INSTR", "viSetAttribute global"},
    };
    for (const auto &row : guarded)
        QTest::newRow(qPrintable(row.second)) << row.first << row.second << true;
    const std::pair<QString, QString> unguarded[] = {
        {tcpip, "viGetAttribute"},
        {tcpip, "viSetAttribute local"},
        {"ASRL1::INSTR", "viSetAttribute local"},
        {vxi, "viEnableEvent"},
        {vxi, "viDisableEvent"},
        {vxi, "viDiscardEvents"},
        {tcpip, "viTerminate"},
        {tcpip, "viUnlock"},
        {tcpip, "viClose"},
    };
    // The resource goes into the row name because the local viSetAttribute is listed twice, for
    // the network and for serial, and would otherwise give two rows the same name.
    for (const auto &row : unguarded)
        QTest::newRow(qPrintable(row.second + " on " + row.first)) << row.first << row.second << false;
}

// Another session's exclusive lock refuses every operation on the resource but those the
// standard leaves free: getting attributes, setting local ones, events, viUnlock, viClose.
void tst_simvisa_locks::lockGuardsOperations()
{
    QFETCH(QString, resource);
    QFETCH(QString, operation);
    QFETCH(bool, guarded);
    // Being static, the buffers can be used by lambdas without a capture, and they outlive the
    // lambda that starts an asynchronous transfer into them.
    static ViByte buffer[16] = {};
    static ViUInt16 words[2] = {};
    // Wraps each operation in a function that takes just the session, so the same call can be made
    // by the session without the lock and then by the owner.
    const std::map<QString, std::function<ViStatus(ViSession)>> calls = {
        {"viRead", [](ViSession s) { return viRead(s, buffer, sizeof buffer, nullptr); }},
        {"viWrite", [](ViSession s) { return viWrite(s, reinterpret_cast<ViConstBuf>("*CLS\n"), 5, nullptr); }},
        {"viReadAsync",
         [](ViSession s) {
             ViJobId job = VI_NULL;
             return viReadAsync(s, buffer, sizeof buffer, &job);
         }},
        {"viWriteAsync",
         [](ViSession s) {
             ViJobId job = VI_NULL;
             return viWriteAsync(s, reinterpret_cast<ViConstBuf>("*CLS\n"), 5, &job);
         }},
        {"viClear", [](ViSession s) { return viClear(s); }},
        {"viReadSTB", [](ViSession s) { return viReadSTB(s, &words[0]); }},
        {"viAssertTrigger", [](ViSession s) { return viAssertTrigger(s, VI_TRIG_PROT_DEFAULT); }},
        {"viIn16", [](ViSession s) { return viIn16(s, VI_A16_SPACE, 0, &words[0]); }},
        {"viOut16", [](ViSession s) { return viOut16(s, VI_A16_SPACE, 0x20, 1); }},
        {"viMoveIn16", [](ViSession s) { return viMoveIn16(s, VI_A16_SPACE, 0, 2, words); }},
        {"viMoveOut16", [](ViSession s) { return viMoveOut16(s, VI_A16_SPACE, 0x20, 1, words); }},
        {"viMove",
         [](ViSession s) { return viMove(s, VI_A16_SPACE, 0x20, VI_WIDTH_16, VI_A16_SPACE, 0x06, VI_WIDTH_16, 1); }},
        {"viMapAddress",
         [](ViSession s) {
             ViAddr address = VI_NULL;
             return viMapAddress(s, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &address);
         }},
        {"viUnmapAddress", [](ViSession s) { return viUnmapAddress(s); }},
        {"viMemAlloc",
         [](ViSession s) {
             ViBusAddress offset = 0;
             return viMemAlloc(s, 0x100, &offset);
         }},
        {"viMemFree", [](ViSession s) { return viMemFree(s, 0); }},
        {"viGpibControlREN", [](ViSession s) { return viGpibControlREN(s, VI_GPIB_REN_ASSERT); }},
        {"viSetAttribute global", [](ViSession s) { return viSetAttribute(s, VI_ATTR_ASRL_BAUD, 19200); }},
        {"viSetAttribute local", [](ViSession s) { return viSetAttribute(s, VI_ATTR_TMO_VALUE, 0); }},
        {"viGetAttribute",
         [](ViSession s) {
             ViUInt32 timeout = 0;
             return viGetAttribute(s, VI_ATTR_TMO_VALUE, &timeout);
         }},
        {"viEnableEvent", [](ViSession s) { return viEnableEvent(s, VI_EVENT_TRIG, VI_QUEUE, VI_NULL); }},
        {"viDisableEvent", [](ViSession s) { return viDisableEvent(s, VI_EVENT_TRIG, VI_QUEUE); }},
        {"viDiscardEvents", [](ViSession s) { return viDiscardEvents(s, VI_EVENT_TRIG, VI_QUEUE); }},
        {"viTerminate", [](ViSession s) { return viTerminate(s, VI_NULL, VI_NULL); }},
        {"viUnlock", [](ViSession s) { return viUnlock(s); }},
        {"viClose", [](ViSession s) { return viClose(s); }},
    };
    // at() throws for an unknown name, so a misspelt row fails instead of testing nothing.
    const auto call = calls.at(operation);
    resourceManager rm;
    const QByteArray name = resource.toLatin1();
    const ViSession owner = rm.open(name.constData());
    const ViSession other = rm.open(name.constData());
    // Some rows read with no answer pending, so both sessions give up at once instead of waiting
    // out a timeout. It is done before locking, while neither session can be refused.
    for (ViSession session : {owner, other})
        QCOMPARE(viSetAttribute(session, VI_ATTR_TMO_VALUE, VI_TMO_IMMEDIATE), VI_SUCCESS);
    QCOMPARE(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    const ViStatus refused = call(other);
    // Compares in both directions: a guarded operation must be refused for the lock, and an
    // unguarded one must not be.
    QCOMPARE(refused == VI_ERROR_RSRC_LOCKED, guarded);
    // Unguarded calls may still fail for a reason of their own. For example, viUnlock from the
    // session without a lock gives VI_ERROR_SESN_NLOCKED. Errors outside this list mean that the
    // row itself is set up wrongly.
    QVERIFY(refused >= VI_SUCCESS || refused == VI_ERROR_RSRC_LOCKED || refused == VI_ERROR_SESN_NLOCKED ||
            refused == VI_ERROR_TMO || refused == VI_ERROR_WINDOW_NMAPPED || refused == VI_ERROR_MEM_NSHARED);
    // The owner may get another error, such as freeing memory it never allocated, but its own lock
    // must not stand in its way.
    QVERIFY(call(owner) != VI_ERROR_RSRC_LOCKED);
    kxsim::waitForEventHandlers();
}

void tst_simvisa_locks::openAccessModes_data()
{
    QTest::addColumn<uint>("mode");
    // When set, another session locks the resource exclusively before the open is tried.
    QTest::addColumn<bool>("lockedElsewhere");
    QTest::addColumn<int>("status");
    QTest::newRow("no lock") << uint(VI_NO_LOCK) << false << int(VI_SUCCESS);
    QTest::newRow("load configuration") << uint(VI_LOAD_CONFIG) << false << int(VI_SUCCESS);
    QTest::newRow("exclusive") << uint(VI_EXCLUSIVE_LOCK) << false << int(VI_SUCCESS);
    // The configuration flag can be combined with a lock, since it occupies a bit of its own.
    QTest::newRow("shared, configured") << uint(VI_SHARED_LOCK | VI_LOAD_CONFIG) << false << int(VI_SUCCESS);
    QTest::newRow("both locks") << uint(VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK) << false << int(VI_ERROR_INV_ACC_MODE);
    // 0x99 includes the exclusive bit along with bits that stand for no access mode, and the
    // unknown bits are enough to refuse the whole value.
    QTest::newRow("0x99") << 0x99u << false << int(VI_ERROR_INV_ACC_MODE);
    QTest::newRow("exclusive, locked elsewhere") << uint(VI_EXCLUSIVE_LOCK) << true << int(VI_ERROR_RSRC_LOCKED);
    // Opening without asking for a lock works on a locked resource; the lock matters when the
    // session is used.
    QTest::newRow("no lock, locked elsewhere") << uint(VI_NO_LOCK) << true << int(VI_SUCCESS);
}

// Opens the device directly with viOpen instead of rm.open, because the access mode, the timeout
// and the failure status are what is being tested.
void tst_simvisa_locks::openAccessModes()
{
    QFETCH(uint, mode);
    QFETCH(bool, lockedElsewhere);
    QFETCH(int, status);
    resourceManager rm;
    if (lockedElsewhere)
        QCOMPARE(viLock(rm.open(vxiDevice), VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    ViSession session = VI_NULL;
    // The 20 ms limit how long the open may wait for the lock it asks for, so the row with a
    // foreign lock ends quickly with an error.
    QCOMPARE(int(viOpen(rm.session, vxiDevice, mode, 20, &session)), status);
    // The handle and the status must agree: a failed open leaves VI_NULL, a successful one gives a
    // session.
    QCOMPARE(session == VI_NULL, status != VI_SUCCESS);
    ViAccessMode state = 99;
    // The lock state describes the resource, not the session, so with a lock elsewhere it would
    // show that other lock and say nothing about this open.
    if (session != VI_NULL && !lockedElsewhere) {
        QCOMPARE(viGetAttribute(session, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
        // The mask drops the configuration flag. Shared with configuration is 2 | 4 = 6, and 6 & 3
        // = 2, the shared lock; configuration alone gives 4 & 3 = 0, no lock.
        QCOMPARE(state, mode & (VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK));
    }
}

// The generated main needs no display, and the moc file is included below it because the test
// class lives in this source file.
QTEST_GUILESS_MAIN(tst_simvisa_locks)
#include "tst_simvisa_locks.moc"

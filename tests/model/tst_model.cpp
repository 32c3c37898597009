/*
 * Checks the kx4750_mb model object against three references: the demo description in a JSON
 * fixture, the driver functions called directly, and the journal of the simulator. The demo tests
 * copy a block, compare its documented fields, clear those in the copy and require the remaining
 * bytes to be zero, so a value that appears in a block without being documented fails the test.
 * The session test loads a simulated resource first, then opens and closes it through the model
 * and compares failure codes with those of direct driver calls.
 */
#include "kx4750.h"
#include "kx4750_mb.h"
#include "kxsim.h"
#include "kxtest_documentedValues.h"
#include "kxtest_support.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {
// True when every byte of the record is zero: no operation pointer, nothing unlisted.
template <typename Record> bool allZero(const Record &record)
{
    // The aliasing rules let any object be read as unsigned char. This view takes in members the
    // caller does not name and padding bytes as well.
    const auto *bytes = reinterpret_cast<const unsigned char *>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](unsigned char byte) { return byte == 0; });
}

// The demo description as docs/startup.md documents it.
QJsonObject documentedDemo()
{
    return kxtest::fixtureJson(QStringLiteral("model/demo-description.json"));
}

// Leaves the conversion of the fixture's notation to documentedNumber(). The result has 64 bits,
// and callers narrow it to the type of the field they compare.
qint64 documented(const QJsonObject &record, const char *member)
{
    return kxtest::documentedNumber(record.value(QLatin1String(member)));
}
} // namespace

class tst_model : public QObject
{
    Q_OBJECT
private slots:
    void texts();
    void driverRevision();
    void demoHandle();
    void demoDevice();
    void demoBlocks();
    void demoTriggerGroups();
    void sessionEntryPoints();
};

void tst_model::texts()
{
    kx4750_mb model;
    QCOMPARE(model.modelNumber, 4750);
    QCOMPARE(model.sfpVersion(), QStringLiteral("4.3.1.12472"));
    QCOMPARE(model.versionText(), model.sfpVersion());
    QCOMPARE(model.modelDescription(), QStringLiteral("Low Performance Motherboard"));

    // One line: copyright sign, year range, the maker.
    const QString copyright = model.copyrightText();
    // Only the number of year digits is checked, so the range may change without touching the
    // test. [^\n]* stops at a line break, so a second line of text cannot match.
    QVERIFY2(QRegularExpression(QStringLiteral("^\u00A9 \\d{4}-\\d{4} Orvane\\b[^\\n]*$")).match(copyright).hasMatch(),
             qPrintable(copyright));
}

void tst_model::driverRevision()
{
    // The expected text comes from the driver itself, queried without an open session, so a new
    // revision needs no change here. The buffer starts zeroed and is later read as a C string.
    char expected[KX4750_REVISION_LEN] = {};
    kx4750_revision_query(VI_NULL, expected, nullptr);
    kx4750_mb model;
    QCOMPARE(model.driverRevision(), QString::fromLatin1(expected));
}

void tst_model::demoHandle()
{
    kx4750_mb model;
    const mbHandle_t *handle = model.demoHandle();
    QVERIFY(handle);
    // One description serves every reader.
    QVERIFY(kx4750_mb().demoHandle() == handle);

    QCOMPARE(handle->modelNumber, ViInt32(documented(documentedDemo(), "modelNumber")));
    QVERIFY(handle->common && handle->sys && handle->fc && handle->vref && handle->irq && handle->trg);
    // Clears fields in a copy, because the handle is shared by all readers and the other tests
    // need it unchanged.
    mbHandle_t rest = *handle;
    rest.common = nullptr;
    rest.modelNumber = 0;
    rest.sys = nullptr;
    rest.fc = nullptr;
    rest.vref = nullptr;
    rest.irq = nullptr;
    rest.trg = nullptr;
    QVERIFY(allZero(rest)); // +0x08, +0x0C, +0x14

    mbCommon_t common = *handle->common;
    QVERIFY(common.deviceInfo);
    common.deviceInfo = nullptr;
    QVERIFY(allZero(common)); // no block lookup either
}

void tst_model::demoDevice()
{
    const QJsonObject demo = documentedDemo();
    // The model is a temporary that ends with this statement. The pointer outlives it because the
    // description does not belong to one model object, as demoHandle() checks by comparing the
    // pointers from two.
    const mbDeviceInfo_t *info = kx4750_mb().demoHandle()->common->deviceInfo;
    QCOMPARE(int(info->slotCount), int(documented(demo, "slotCount")));
    QCOMPARE(int(info->modelCode), int(documented(demo, "modelCode")));
    const QJsonArray cardIds = demo.value(QStringLiteral("cardIds")).toArray();
    // Checked before the loop: a shorter fixture array would hand undefined values to
    // documentedNumber(), and a longer one would leave entries uncompared.
    QCOMPARE(cardIds.size(), KX4700_MAX_SLOTS);
    for (int slot = 0; slot < KX4700_MAX_SLOTS; ++slot)
        QCOMPARE(int(info->cardIds[slot]), int(kxtest::documentedNumber(cardIds.at(slot))));
    QCOMPARE(int(info->broadcastMask), int(documented(demo, "broadcastMask")));
    mbDeviceInfo_t rest = *info;
    rest.slotCount = 0;
    rest.modelCode = 0;
    rest.broadcastMask = 0;
    std::fill(std::begin(rest.cardIds), std::end(rest.cardIds), ViUInt16(0));
    QVERIFY(allZero(rest));
}

void tst_model::demoBlocks()
{
    const QJsonObject demo = documentedDemo();
    const mbHandle_t *handle = kx4750_mb().demoHandle();

    const QJsonObject documentedSys = demo.value(QStringLiteral("sys")).toObject();
    // Each block goes through the same steps: copy, compare, clear what was compared, require
    // zeros in the rest. Clearing has to come after comparing.
    mbSysBlock_t sys = *handle->sys;
    QCOMPARE(sys.version, ViInt32(documented(documentedSys, "version")));
    QCOMPARE(sys.capabilities, ViInt32(documented(documentedSys, "capabilities")));
    sys.version = sys.capabilities = 0;
    QVERIFY(allZero(sys));

    const QJsonObject documentedFc = demo.value(QStringLiteral("fc")).toObject();
    mbFcBlock_t fc = *handle->fc;
    QCOMPARE(fc.version, ViInt32(documented(documentedFc, "version")));
    QCOMPARE(fc.capabilities, ViInt32(documented(documentedFc, "capabilities")));
    fc.version = fc.capabilities = 0;
    QVERIFY(allZero(fc));

    const QJsonObject documentedVref = demo.value(QStringLiteral("vref")).toObject();
    const QJsonArray volts = documentedVref.value(QStringLiteral("volts")).toArray();
    mbVrefBlock_t vref = *handle->vref;
    QCOMPARE(vref.version, ViInt32(documented(documentedVref, "version")));
    // Both members are pointers and are checked before use. The count is then matched with the
    // fixture's length, which keeps the loop within the table.
    QVERIFY(vref.valueCount && vref.values);
    QCOMPARE(int(*vref.valueCount), volts.size());
    for (int i = 0; i < volts.size(); ++i)
        QCOMPARE(vref.values[i], volts.at(i).toDouble());
    vref.version = 0;
    vref.valueCount = nullptr;
    vref.values = nullptr;
    QVERIFY(allZero(vref));

    const QJsonObject documentedIrq = demo.value(QStringLiteral("irq")).toObject();
    mbIrqBlock_t irq = *handle->irq;
    QCOMPARE(irq.version, ViInt32(documented(documentedIrq, "version")));
    QCOMPARE(irq.flags, ViInt32(documented(documentedIrq, "flags")));
    // The block holds the address of the current line, not its number, so the test follows the
    // pointer for the value and clears only the pointer in its copy.
    QVERIFY(irq.currentLine);
    QCOMPARE(int(*irq.currentLine), int(documented(documentedIrq, "currentLine")));
    irq.version = irq.flags = 0;
    irq.currentLine = nullptr;
    QVERIFY(allZero(irq));

    const QJsonObject documentedTrg = demo.value(QStringLiteral("trg")).toObject();
    mbTrgBlock_t trg = *handle->trg;
    QCOMPARE(trg.version, ViInt32(documented(documentedTrg, "version")));
    QCOMPARE(trg.groupMask, ViInt32(documented(documentedTrg, "groupMask")));
    QVERIFY(trg.groups);
    trg.version = trg.groupMask = 0;
    // The group records are not compared here; demoTriggerGroups() does that.
    trg.groups = nullptr;
    QVERIFY(allZero(trg));
}

void tst_model::demoTriggerGroups()
{
    const kxtest::TrgGroupTable expected = kxtest::documentedDemoTriggerGroups();
    const mbTrgBlock_t *trg = kx4750_mb().demoHandle()->trg;
    QVERIFY(trg->groups);
    int nonZero = 0;
    for (int group = 0; group < KX4700_TRG_GROUP_COUNT; ++group) {
        const mbTrgGroupInfo_t &record = trg->groups[group];
        const QByteArray where = "group " + QByteArray::number(group);
        QVERIFY2(record.flags == expected[size_t(group)].flags, where);
        QVERIFY2(record.lineCount == expected[size_t(group)].lineCount, where);
        QVERIFY2(record.mask == expected[size_t(group)].mask, where);
        // Sets bit n when record n has a nonzero field: records in groups 0 and 2 alone would give
        // 1 | 4 = 5.
        if (record.flags || record.lineCount || record.mask)
            nonZero |= 1 << group;
    }
    // The block's group mask names exactly the groups with a record.
    QCOMPARE(nonZero, trg->groupMask);
}

void tst_model::sessionEntryPoints()
{
    std::string error;
    // Has to come before the first init, which needs a resource to find. The description holds
    // address 16 only, so address 99 further down is unknown.
    QVERIFY2(kxsim::loadDescriptionText(R"({"resources": [{"descriptor": "VXI0::16::INSTR", "interface": "VXI",
        "slot": 3, "logicalAddress": 16, "module": {"modelCode": 4750, "slotCount": 8}}]})",
                                        "model test", &error),
             error.c_str());
    kx4750_mb model;

    ViSession session = 0;
    QCOMPARE(model.initInstrument("VXI0::16::INSTR", VI_FALSE, VI_TRUE, &session), VI_SUCCESS);
    QVERIFY(session != 0);
    // The journal shows what reached the driver. The two flags differ, so passing them on in the
    // wrong order would be noticed.
    const std::vector<kxsim::JournalEntry> inits = kxsim::journalOf("init");
    QCOMPARE(inits.size(), size_t(1));
    QCOMPARE(inits.front().resource, std::string("VXI0::16::INSTR"));
    QCOMPARE(inits.front().args, (std::vector<long long>{VI_FALSE, VI_TRUE}));

    QCOMPARE(model.closeInstrument(session), VI_SUCCESS);
    QCOMPARE(kxsim::openSessionCount(), 0);

    // Failures come back exactly as the driver gives them.
    QCOMPARE(model.closeInstrument(session), kx4750_close(session));
    // A negative status is an error in VISA. This shows that the two equal codes above were
    // failures and not two successes.
    QVERIFY(model.closeInstrument(session) < 0);
    ViSession direct = 0, viaModel = 0;
    // The direct call supplies the expected code, so the test does not fix a particular error
    // number.
    const ViStatus notFound = kx4750_init("VXI0::99::INSTR", VI_TRUE, VI_TRUE, &direct);
    QVERIFY(notFound < 0);
    QCOMPARE(model.initInstrument("VXI0::99::INSTR", VI_TRUE, VI_TRUE, &viaModel), notFound);
    kxsim::reset();
}

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class
// definition.
QTEST_MAIN(tst_model)
#include "tst_model.moc"

#include "kx4750.h"
#include "kx4750_mb.h"
#include "kxsim.h"
#include "kxtest_support.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {
// True when every byte of the record is zero: no operation pointer, nothing unlisted.
template <typename Record> bool allZero(const Record &record)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](unsigned char byte) { return byte == 0; });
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
    QVERIFY2(QRegularExpression(QStringLiteral("^\u00A9 \\d{4}-\\d{4} Orvane\\b[^\\n]*$")).match(copyright).hasMatch(),
             qPrintable(copyright));
}

void tst_model::driverRevision()
{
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

    QCOMPARE(handle->modelNumber, 4750);
    QVERIFY(handle->common && handle->sys && handle->fc && handle->vref && handle->irq && handle->trg);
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
    const mbDeviceInfo_t *info = kx4750_mb().demoHandle()->common->deviceInfo;
    QCOMPARE(info->slotCount, 8);
    QCOMPARE(info->modelCode, ViUInt16(0));
    for (int slot = 0; slot < KX4700_MAX_SLOTS; ++slot)
        QCOMPARE(info->cardIds[slot], ViUInt16(0));
    QCOMPARE(info->broadcastMask, ViUInt16(0));
    mbDeviceInfo_t rest = *info;
    rest.slotCount = 0;
    QVERIFY(allZero(rest));
}

void tst_model::demoBlocks()
{
    const mbHandle_t *handle = kx4750_mb().demoHandle();

    mbSysBlock_t sys = *handle->sys;
    QCOMPARE(sys.version, 1);
    QCOMPARE(sys.capabilities, 7);
    sys.version = sys.capabilities = 0;
    QVERIFY(allZero(sys));

    mbFcBlock_t fc = *handle->fc;
    QCOMPARE(fc.version, 1);
    // Card reset, single-width register and FIFO access; no broadcast.
    QCOMPARE(fc.capabilities, 0x105);
    fc.version = fc.capabilities = 0;
    QVERIFY(allZero(fc));

    mbVrefBlock_t vref = *handle->vref;
    QCOMPARE(vref.version, 1);
    QVERIFY(vref.valueCount && vref.values);
    QCOMPARE(*vref.valueCount, 9);
    const double volts[] = {0.0, 4.5, 0.45, 0.045, 0.0045, -0.0045, -0.045, -0.45, -4.5};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(vref.values[i], volts[i]);
    vref.version = 0;
    vref.valueCount = nullptr;
    vref.values = nullptr;
    QVERIFY(allZero(vref));

    mbIrqBlock_t irq = *handle->irq;
    QCOMPARE(irq.version, 2);
    QCOMPARE(irq.flags, 7);
    QVERIFY(irq.currentLine);
    QCOMPARE(*irq.currentLine, ViUInt16(1));
    irq.version = irq.flags = 0;
    irq.currentLine = nullptr;
    QVERIFY(allZero(irq));

    mbTrgBlock_t trg = *handle->trg;
    QCOMPARE(trg.version, 1);
    QCOMPARE(trg.groupMask, 0x23D);
    QVERIFY(trg.groups);
    trg.version = trg.groupMask = 0;
    trg.groups = nullptr;
    QVERIFY(allZero(trg));
}

void tst_model::demoTriggerGroups()
{
    struct Group {
        int flags, lineCount;
        unsigned mask;
    };
    const Group expected[KX4700_TRG_GROUP_COUNT] = {{0xF, 8, 0x31}, {0, 0, 0},      {0x2, 8, 0x08}, {0x1, 17, 0x19},
                                                    {0xF, 8, 0x09}, {0x9, 2, 0x09}, {0, 0, 0},      {0, 0, 0},
                                                    {0, 0, 0},      {0x2, 1, 0x31}, {0, 0, 0},      {0, 0, 0},
                                                    {0, 0, 0},      {0, 0, 0},      {0, 0, 0},      {0, 0, 0}};
    const mbTrgBlock_t *trg = kx4750_mb().demoHandle()->trg;
    QVERIFY(trg->groups);
    int nonZero = 0;
    for (int group = 0; group < KX4700_TRG_GROUP_COUNT; ++group) {
        const mbTrgGroupInfo_t &record = trg->groups[group];
        QCOMPARE(record.flags, expected[group].flags);
        QCOMPARE(record.lineCount, expected[group].lineCount);
        QCOMPARE(record.mask, ViUInt32(expected[group].mask));
        if (record.flags || record.lineCount || record.mask)
            nonZero |= 1 << group;
    }
    QCOMPARE(nonZero, trg->groupMask);
}

void tst_model::sessionEntryPoints()
{
    std::string error;
    QVERIFY2(kxsim::loadDescriptionText(R"({"resources": [{"descriptor": "VXI0::16::INSTR", "interface": "VXI",
        "slot": 3, "logicalAddress": 16, "module": {"modelCode": 4750, "slotCount": 8}}]})",
                                        "model test", &error),
             error.c_str());
    kx4750_mb model;

    ViSession session = 0;
    QCOMPARE(model.initInstrument("VXI0::16::INSTR", VI_FALSE, VI_TRUE, &session), VI_SUCCESS);
    QVERIFY(session != 0);
    const std::vector<kxsim::JournalEntry> inits = kxsim::journalOf("init");
    QCOMPARE(inits.size(), size_t(1));
    QCOMPARE(inits.front().resource, std::string("VXI0::16::INSTR"));
    QCOMPARE(inits.front().args, (std::vector<long long>{VI_FALSE, VI_TRUE}));

    QCOMPARE(model.closeInstrument(session), VI_SUCCESS);
    QCOMPARE(kxsim::openSessionCount(), 0);

    // Failures come back exactly as the driver gives them.
    QCOMPARE(model.closeInstrument(session), kx4750_close(session));
    QVERIFY(model.closeInstrument(session) < 0);
    ViSession direct = 0, viaModel = 0;
    const ViStatus notFound = kx4750_init("VXI0::99::INSTR", VI_TRUE, VI_TRUE, &direct);
    QVERIFY(notFound < 0);
    QCOMPARE(model.initInstrument("VXI0::99::INSTR", VI_TRUE, VI_TRUE, &viaModel), notFound);
    kxsim::reset();
}

QTEST_MAIN(tst_model)
#include "tst_model.moc"

#include "connection/kx4700fp_discovery.h"

#include "kx4700.h"
#include "connection/kx4700fp_descriptors.h"
#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_genMB.h"
#include "core/kx4700fp_logCategories.h"
#include "core/kx4700fp_messages.h"

#include <QCloseEvent>
#include <QProgressDialog>
#include <QSet>
#include <QThread>
#include <QVector>

#include <atomic>
#include <optional>
#include <memory>
#include <vector>

namespace {

constexpr int maxQueryThreads = 128;
// A query's calls need a few kilobytes of stack. Small stacks are kept by the C library when
// their threads end, so the next search starts its threads without mapping new ones.
constexpr uint queryStackBytes = 512 * 1024;
// Family-generic panels accept every module of the family.
constexpr int genericModelNumber = 4700;
// Some modules of this model still report the code of their predecessor board.
constexpr ViUInt16 legacyModelCode = 0x0AC1;
constexpr qint16 thisModelCode = 4750;

// Closes a VISA object when the scope that opened it ends, so no return path leaks it.
class visaObjectCloser
{
public:
    visaObjectCloser() = default;
    ~visaObjectCloser()
    {
        if (object != VI_NULL)
            kx4700fp_tracedCall("viClose(vi:x)", viClose, object);
    }
    visaObjectCloser(const visaObjectCloser &) = delete;
    visaObjectCloser &operator=(const visaObjectCloser &) = delete;

    ViObject object = VI_NULL;
};

// VISA text out of a buffer that it may have filled without a terminating NUL.
QString bufferText(const ViChar *buffer, int size)
{
    return QString::fromLatin1(buffer, static_cast<int>(qstrnlen(buffer, static_cast<uint>(size))));
}

QString readTextAttribute(ViSession session, ViAttr attribute)
{
    ViChar text[256] = {};
    kx4700fp_getTextAttribute(session, attribute, text);
    return bufferText(text, sizeof text);
}

// Slot or logical address (ViInt16) as unsigned decimal of its 16 bits; "?" when VISA
// cannot read it or answers VI_UNKNOWN_SLOT / VI_UNKNOWN_LA (both -1).
QString readNumberAttribute(ViSession session, ViAttr attribute)
{
    ViInt16 value = 0;
    if (kx4700fp_getAttribute(session, attribute, &value) != VI_SUCCESS || value == VI_UNKNOWN_SLOT)
        return QStringLiteral("?");
    return QString::number(static_cast<ViUInt16>(value));
}

QString modelCodeText(qint16 modelCode)
{
    return QString::number(static_cast<ViUInt16>(modelCode));
}

void describeModule(ViSession session, resourceInfo_t &info)
{
    ViUInt16 interfaceType = 0;
    if (kx4700fp_getAttribute(session, VI_ATTR_INTF_TYPE, &interfaceType) != VI_SUCCESS)
        return;
    if (interfaceType == VI_INTF_TCPIP) {
        info.networkAddress = readTextAttribute(session, VI_ATTR_TCPIP_ADDR);
        info.columns = QStringList{info.networkAddress, readTextAttribute(session, VI_ATTR_TCPIP_DEVICE_NAME),
                                   QStringLiteral("%1 LXI").arg(modelCodeText(info.modelCode))};
    } else {
        info.columns = QStringList{QStringLiteral("Slot %1").arg(readNumberAttribute(session, VI_ATTR_SLOT)),
                                   readNumberAttribute(session, VI_ATTR_VXI_LA),
                                   QStringLiteral("%1 MB").arg(modelCodeText(info.modelCode))};
    }
}

bool isWantedModel(qint16 modelCode, int wantedModel)
{
    return modelCode == wantedModel || wantedModel == 0 || wantedModel == genericModelNumber;
}

QList<resourceInfo_t> withoutRepeatedNetworkDevices(const QList<resourceInfo_t> &records)
{
    QList<resourceInfo_t> kept;
    QSet<QString> keptAddresses;
    for (const resourceInfo_t &record : records) {
        if (!record.networkAddress.isEmpty()) {
            if (keptAddresses.contains(record.networkAddress))
                continue;
            keptAddresses.insert(record.networkAddress);
        }
        kept.append(record);
    }
    return kept;
}

// The search cannot be cut short, so its dialog stays up until the search ends:
// hidden by Escape or the title bar's close, it would leave a frozen window
// behind. The end of the search hides it through reset().
class searchProgressDialog : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;

protected:
    void reject() override {}
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// Network resources may each take a whole VISA time-out to answer, so they are all
// queried at once, on up to maxQueryThreads threads of their own that take the items in
// turn; the rest answer quickly and were queried inline. The threads are started straight
// from here, one after another: a map on the toolkit's pool has each new thread start the
// next, which costs about as much again. They start before the dialog is built: starting
// them and building a first window both take milliseconds, and so they overlap.
void queryInParallel(QWidget *selectionDialog, kx4700fp_genMB *model, const QVector<getResourceInfo_params_t *> &work)
{
    // The dialog and what happened before it existed belong to the GUI thread; the query
    // threads reach them only through calls posted to the relay, which that thread runs.
    QObject relay;
    std::optional<searchProgressDialog> progress;
    bool endedEarly = false;
    const int pending = static_cast<int>(work.size());

    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    const auto query = [&] {
        for (int at = next++; at < pending; at = next++) {
            getResourceInfo(work[at]);
            const int count = ++finished;
            QMetaObject::invokeMethod(
                &relay,
                [&progress, &endedEarly, count, pending] {
                    if (!progress)
                        endedEarly = count == pending;
                    else if (count == pending)
                        progress->reset();
                    else
                        progress->setValue(count);
                },
                Qt::QueuedConnection);
        }
    };
    std::vector<std::unique_ptr<QThread>> threads;
    const int threadCount = qMin(pending, maxQueryThreads);
    threads.reserve(static_cast<size_t>(threadCount));
    for (int n = 0; n < threadCount; ++n) {
        threads.emplace_back(QThread::create(query));
        threads.back()->setStackSize(queryStackBytes);
        threads.back()->start();
    }

    progress.emplace(selectionDialog);
    progress->setWindowTitle(QStringLiteral("Zentrio %1").arg(model->modelNumber));
    progress->setLabelText(QStringLiteral("Searching..."));
    progress->setCancelButton(nullptr);
    progress->setRange(0, pending);
    // A search already over when the dialog would open still shows it, and its end,
    // posted meanwhile, ends the dialog's modal run at once.
    if (pending == 0)
        QMetaObject::invokeMethod(&relay, [&progress] { progress->reset(); }, Qt::QueuedConnection);
    if (!endedEarly)
        progress->exec();
    for (const std::unique_ptr<QThread> &thread : threads)
        thread->wait();
}

} // namespace

void getResourceInfo(getResourceInfo_params_t *params)
{
    resourceInfo_t info = params->info;
    const QByteArray descriptor = info.descriptor.toLatin1();

    ViSession session = VI_NULL;
    ViStatus status = kx4700fp_tracedCall("viOpen(sesn:x, rsrcName, accessMode:x, openTimeout, >vi:x)", viOpen,
                                          params->resourceManager, descriptor.constData(), ViAccessMode(VI_NULL),
                                          ViUInt32(0), &session);
    if (status < VI_SUCCESS) {
        if (status == VI_ERROR_RSRC_BUSY)
            kx4700fp_print("viOpen() for %s failed with VI_ERROR_RSRC_BUSY!\n", descriptor.constData());
        else
            qCWarning(kx4700fpConnectionLog, "viOpen() for %s failed: %s", descriptor.constData(),
                      qPrintable(driverStatusText(status)));
        params->info.failure = status;
        return;
    }
    visaObjectCloser sessionCloser;
    sessionCloser.object = session;

    mbHandle_t record{};
    record.reserved08 = 0;
    record.rmSession = params->resourceManager;
    record.modelNumber = 0;
    record.reserved14 = 0;
    status = kx4700fp_tracedCall("kx4700_attach(vi:x, record)", kx4700_attach, session, &record);
    if (status < VI_SUCCESS) {
        if (status == VI_ERROR_RSRC_BUSY)
            kx4700fp_print("kx4700_attach() for %s failed with VI_ERROR_RSRC_BUSY while previous viOpen succeeded!\n",
                           descriptor.constData());
        else
            qCWarning(kx4700fpConnectionLog, "kx4700_attach() for %s failed: %s", descriptor.constData(),
                      qPrintable(driverStatusText(status)));
        params->info.failure = status;
        return;
    }

    mbCommon_t *common = record.common;
    if (common && common->deviceInfo) {
        if (common->blockLookup)
            record.sys = static_cast<mbSysBlock_t *>(
                kx4700fp_tracedCall("blockLookup(common, kind, instance)", common->blockLookup, common,
                                    ViInt32(kx4700::blockKind::sys), 1));
        const ViUInt16 modelCode = common->deviceInfo->modelCode;
        info.modelCode = modelCode == legacyModelCode ? thisModelCode : static_cast<qint16>(modelCode);
        info.matches = false;
        describeModule(session, info);
        if (!info.columns.isEmpty())
            info.matches = isWantedModel(info.modelCode, params->model->modelNumber);
    }

    kx4700fp_tracedCall("kx4700_detach(record)", kx4700_detach, &record);
    params->info = info;
}

QList<resourceInfo_t> discoverResources(QWidget *selectionDialog, kx4700fp_genMB *model, ViStatus *searchStatus)
{
    ViStatus ignored = VI_SUCCESS;
    ViStatus &failure = searchStatus ? *searchStatus : ignored;
    failure = VI_SUCCESS;

    visaObjectCloser resourceManager;
    ViSession rmSession = VI_NULL;
    const ViStatus openStatus = kx4700fp_tracedCall("viOpenDefaultRM(>sesn:x)", viOpenDefaultRM, &rmSession);
    resourceManager.object = rmSession;
    if (openStatus < VI_SUCCESS) {
        failure = openStatus;
        return {};
    }

    // Declared after the resource manager so that it is closed first.
    visaObjectCloser findList;
    ViFindList findHandle = VI_NULL;
    ViUInt32 count = 0;
    ViChar buffer[VI_FIND_BUFLEN] = {};
    ViStatus status = kx4700fp_tracedCall("viFindRsrc(sesn:x, expr, >findList:x, >retCnt, >instrDesc:256)", viFindRsrc,
                                          rmSession, "?*INSTR", &findHandle, &count, static_cast<ViChar *>(buffer));
    findList.object = findHandle;
    if (status != VI_SUCCESS || count == 0) {
        // Finding nothing is an answer, not a failure.
        if (status != VI_SUCCESS && status != VI_ERROR_RSRC_NFOUND)
            failure = status;
        return {};
    }

    QList<resourceInfo_t> records;
    do {
        resourceInfo_t record;
        record.descriptor = bufferText(buffer, sizeof buffer);
        records.append(record);
        --count;
        status = kx4700fp_tracedCall("viFindNext(findList:x, >instrDesc:256)", viFindNext, findHandle,
                                     static_cast<ViChar *>(buffer));
    } while (status == VI_SUCCESS && count > 0);

    std::vector<getResourceInfo_params_t> items(static_cast<size_t>(records.size()));
    QVector<getResourceInfo_params_t *> work;
    work.reserve(records.size());
    for (int n = 0; n < records.size(); ++n) {
        getResourceInfo_params_t &item = items[static_cast<size_t>(n)];
        item.model = model;
        item.resourceManager = rmSession;
        item.info = records[n];
        if (isNetworkDescriptor(item.info.descriptor))
            work.append(&item);
        else
            getResourceInfo(&item);
    }

    queryInParallel(selectionDialog, model, work);

    for (int n = 0; n < records.size(); ++n)
        records[n] = items[static_cast<size_t>(n)].info;
    records = withoutRepeatedNetworkDevices(records);
    sortByDescriptor(records, [](const resourceInfo_t &record) { return record.descriptor; });
    return records;
}

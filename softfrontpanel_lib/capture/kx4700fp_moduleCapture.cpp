/*
 * Converts a live connection into JSON: description() checks that the needed records exist, then
 * joins the session's attributes from resource() with the driver's records from module(). write()
 * saves that text and uses its emptiness as the sign of failure. Values that cannot be read are
 * mostly left out rather than replaced by defaults, so a missing key carries meaning for whoever
 * reads the result.
 */
#include "capture/kx4700fp_moduleCapture.h"

#include "core/kx4700fp_deviceCall.h"
#include "core/kx4700fp_fileWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// The description's names of the interface types (VI_ATTR_INTF_TYPE).
QString interfaceName(ViUInt16 type)
{
    switch (type) {
    case VI_INTF_GPIB:
        return QStringLiteral("GPIB");
    case VI_INTF_VXI:
        return QStringLiteral("VXI");
    case VI_INTF_GPIB_VXI:
        return QStringLiteral("GPIB-VXI");
    case VI_INTF_ASRL:
        return QStringLiteral("ASRL");
    case VI_INTF_PXI:
        return QStringLiteral("PXI");
    case VI_INTF_TCPIP:
        return QStringLiteral("TCPIP");
    case VI_INTF_USB:
        return QStringLiteral("USB");
    default:
        // An empty name tells resource() to leave the interface out.
        return QString();
    }
}

// Words and masks as the description's own examples write them.
QString hex(quint32 value, int digits)
{
    // toUpper() applies to the digits alone, so the prefix keeps its small x: 0x1a with four
    // digits gives 0x001A. The width is a minimum; larger values are not cut.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString textAttribute(ViSession session, ViAttr attribute)
{
    char text[256] = {};
    if (kx4700fp_getTextAttribute(session, attribute, text) != VI_SUCCESS)
        return QString();
    // The length is capped at 255, so the conversion stays inside the buffer even if the text
    // arrives without a terminating null.
    return QString::fromLatin1(text, static_cast<int>(qstrnlen(text, sizeof text - 1)));
}

QJsonArray triggerGroups(const mbTrgBlock_t &trg)
{
    QJsonArray groups;
    if (!trg.groups)
        return groups;
    for (int group = 0; group < KX4700_TRG_GROUP_COUNT; ++group) {
        const mbTrgGroupInfo_t &info = trg.groups[group];
        // Groups with nothing set are skipped. Each entry therefore carries its own group number,
        // as its position in the array does not tell it.
        if (info.flags == 0 && info.lineCount == 0 && info.mask == 0)
            continue;
        groups.append(QJsonObject{{QStringLiteral("group"), group},
                                  {QStringLiteral("flags"), hex(quint32(info.flags), 1)},
                                  // The panel reads a count below zero as no lines; the simulator takes 0.
                                  {QStringLiteral("lineCount"), std::max(info.lineCount, 0)},
                                  {QStringLiteral("mask"), hex(info.mask, 2)}});
    }
    return groups;
}

} // namespace

QByteArray kx4700fp_moduleCapture::description(const kx4700fp_mbConnection &connection, QString *error)
{
    const mbHandle_t *handle = connection.handle;
    // The order matters: handle and common are tested before anything is read through them.
    // module() relies on this check and dereferences deviceInfo without one of its own.
    if (connection.demoMode != 0 || connection.session == 0 || !handle || !handle->common ||
        !handle->common->deviceInfo) {
        if (error)
            *error = tr("no module is connected, or it published no description");
        return QByteArray();
    }
    // The resource part is built first because the comment below takes its descriptor from it.
    QJsonObject described = resource(connection.session);
    described.insert(QStringLiteral("module"), module(*handle));
    const QJsonObject installation{
        {QStringLiteral("comment"), QStringLiteral("The module at %1, as the soft front panel saw it")
                                        .arg(described.value(QStringLiteral("descriptor")).toString())},
        {QStringLiteral("resources"), QJsonArray{described}}};
    return QJsonDocument(installation).toJson();
}

bool kx4700fp_moduleCapture::write(const kx4700fp_mbConnection &connection, const QString &fileName, QString *error)
{
    // When this comes back empty, description() has already stored the reason in error, so there
    // is nothing to add.
    const QByteArray text = description(connection, error);
    if (text.isEmpty())
        return false;
    // A description is all or nothing: a half-written one would be refused by the simulator.
    return kx4700fp_fileWriter::write(fileName, text, error);
}

// The session's identity: what the window's location and title come from.
QJsonObject kx4700fp_moduleCapture::resource(ViSession session)
{
    QJsonObject resource{{QStringLiteral("descriptor"), textAttribute(session, VI_ATTR_RSRC_NAME)}};
    ViUInt16 interfaceType = 0;
    // Two cases are kept apart: an unreadable type is recorded as intfTypeReadable false, while a
    // type that was read but has no name here adds no key at all.
    if (kx4700fp_getAttribute(session, VI_ATTR_INTF_TYPE, &interfaceType) != VI_SUCCESS)
        resource.insert(QStringLiteral("intfTypeReadable"), false);
    else if (!interfaceName(interfaceType).isEmpty())
        resource.insert(QStringLiteral("interface"), interfaceName(interfaceType));
    // A network session is described by its address and names. It returns early, so slot and
    // logical address are not even asked for.
    if (interfaceType == VI_INTF_TCPIP) {
        resource.insert(QStringLiteral("address"), textAttribute(session, VI_ATTR_TCPIP_ADDR));
        resource.insert(QStringLiteral("hostName"), textAttribute(session, VI_ATTR_TCPIP_HOSTNAME));
        resource.insert(QStringLiteral("deviceName"), textAttribute(session, VI_ATTR_TCPIP_DEVICE_NAME));
        return resource;
    }
    // An attribute the session cannot tell stays out, so that the simulator
    // cannot tell it either; an unknown slot (-1) is kept as the panel shows it.
    ViInt16 slot = 0;
    if (kx4700fp_getAttribute(session, VI_ATTR_SLOT, &slot) == VI_SUCCESS)
        resource.insert(QStringLiteral("slot"), slot);
    ViInt16 logicalAddress = 0;
    if (kx4700fp_getAttribute(session, VI_ATTR_VXI_LA, &logicalAddress) == VI_SUCCESS)
        resource.insert(QStringLiteral("logicalAddress"), logicalAddress);
    return resource;
}

// The driver's published records, read as the window and its panels read them.
QJsonObject kx4700fp_moduleCapture::module(const mbHandle_t &handle)
{
    const mbDeviceInfo_t &info = *handle.common->deviceInfo;
    // Bounds the loop over cardIds, and the clamped number is also what gets written: a slotCount
    // of -1 becomes 0 with an empty list.
    const int slotCount = std::clamp(info.slotCount, 0, KX4700_MAX_SLOTS);
    QJsonArray cardIds;
    // A card ID of zero is written as the number 0, others as text such as 0x01A0.
    for (int slot = 0; slot < slotCount; ++slot)
        cardIds.append(info.cardIds[slot] == 0 ? QJsonValue(0) : QJsonValue(hex(info.cardIds[slot], 4)));
    QJsonObject module{{QStringLiteral("modelCode"), int(info.modelCode)},
                       {QStringLiteral("slotCount"), slotCount},
                       {QStringLiteral("cardIds"), cardIds},
                       {QStringLiteral("broadcastMask"), hex(info.broadcastMask, 4)}};
    // The blocks from here on are optional: a null pointer leaves the key out, which differs from
    // writing a capability of 0.
    if (handle.sys)
        module.insert(QStringLiteral("sysCapabilities"), hex(quint32(handle.sys->capabilities), 1));
    if (handle.fc)
        module.insert(QStringLiteral("fcCapabilities"), hex(quint32(handle.fc->capabilities), 4));
    if (handle.vref && handle.vref->valueCount && handle.vref->values) {
        QJsonArray values;
        // A negative count is treated as zero, which still writes an empty vref array; the key is
        // missing only when the block or one of its pointers is null.
        for (int i = 0; i < std::max(*handle.vref->valueCount, 0); ++i)
            values.append(handle.vref->values[i]);
        module.insert(QStringLiteral("vref"), values);
    }
    if (handle.irq) {
        module.insert(QStringLiteral("irqFlags"), handle.irq->flags);
        // currentLine is a pointer, so the line written is the one in effect at the moment of the
        // capture. Without it the flags are still recorded.
        if (handle.irq->currentLine)
            module.insert(QStringLiteral("irqLine"), int(*handle.irq->currentLine));
    }
    if (handle.trg)
        module.insert(QStringLiteral("triggerGroups"), triggerGroups(*handle.trg));
    return module;
}

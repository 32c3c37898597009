/*
 * Turns the JSON fixtures into typed values that tests compare with the program's own. fixtureJson
 * loads a file's root object, and documentedDemoTriggerGroups walks down from there, passing its
 * flag, count and mask fields through documentedNumber. A file that cannot be read or parsed, or a
 * text that is no number, ends the process through qFatal, so callers get no error to check.
 */
#include "kxtest_documentedValues.h"

#include "kxtest_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace kxtest {

QJsonObject fixtureJson(const QString &name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        qFatal("fixture %s: %s", qPrintable(file.fileName()), qPrintable(error.errorString()));
    return document.object();
}

qint64 documentedNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return qint64(value.toDouble());
    bool ok = false;
    // Base 0 follows the C prefixes: "0x1F" gives 31, "010" gives 8 and "12" gives 12.
    const qint64 number = value.toString().toLongLong(&ok, 0);
    if (!ok)
        qFatal("fixture: \"%s\" is not a number", qPrintable(value.toString()));
    return number;
}

QRect documentedRect(const QJsonValue &value)
{
    const QJsonObject rect = value.toObject();
    return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                 rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt());
}

TrgGroupTable documentedDemoTriggerGroups()
{
    TrgGroupTable groups{};
    const QJsonObject trg = fixtureJson(QStringLiteral("model/demo-description.json")).value(QStringLiteral("trg")).toObject();
    for (const QJsonValue &entry : trg.value(QStringLiteral("groups")).toArray()) {
        const QJsonObject record = entry.toObject();
        // at() throws on a number outside the table; a negative one becomes a huge size_t and is
        // caught too. If a group is listed twice, the later record wins.
        mbTrgGroupInfo_t &group = groups.at(size_t(record.value(QStringLiteral("group")).toInt()));
        group.flags = ViInt32(documentedNumber(record.value(QStringLiteral("flags"))));
        group.lineCount = ViInt32(documentedNumber(record.value(QStringLiteral("lineCount"))));
        // The 64-bit step lets a mask with the top bit set through: "0xFFFFFFFF" is 4294967295,
        // too large for a signed 32-bit number.
        group.mask = ViUInt32(documentedNumber(record.value(QStringLiteral("mask"))));
    }
    return groups;
}

} // namespace kxtest

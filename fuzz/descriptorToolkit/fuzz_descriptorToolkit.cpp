// The remembered-descriptor file against the toolkit's own INI reader and writer,
// which the family's other programs use on the same file. For any file of ASCII
// text, every group reads the same keys and texts through both; after a save of ours
// the toolkit reads the new values in our group and every other group unchanged.
// Input: the file's bytes. The first byte also picks the group saved: the model's,
// or the first group the toolkit finds in the file.

#include "connection/kx4700fp_descriptorFile.h"
#include "kxfuzz_support.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using groupView = QMap<QString, QString>;

// The file in the toolkit's own form: ASCII only after an optional byte-order mark (above 0x7F the toolkit's versions
// disagree), and no value that the toolkit would decode as a serialized type, which
// is not text to either reader: no "@", and no numeric escape that could spell one.
QByteArray toolkitForm(const uint8_t *data, size_t size)
{
    QByteArray content(reinterpret_cast<const char *>(data), int(size));
    const int start = content.startsWith("\xef\xbb\xbf") ? 3 : 0; // a byte-order mark is kept
    char *bytes = content.data();
    for (int at = start; at < content.size(); ++at) {
        char &ch = bytes[at];
        ch = char(ch & 0x7F);
        if (ch == '@')
            ch = '#';
        if (ch == '\\' && at + 1 < content.size()) {
            char &escaped = bytes[++at];
            escaped = char(escaped & 0x7F);
            if (escaped == 'x' || (escaped >= '0' && escaped <= '7'))
                escaped = 'q';
        }
    }
    return content;
}

// A name no reader of this process has opened: the toolkit keeps what it parsed of a
// file for later readers of the same name, so what one finds would depend on what an
// earlier one asked for (a list of all groups parses sections a group's keys do not).
QString freshCopy(const QString &path)
{
    static int copies = 0;
    const QString copy = path + QStringLiteral(".%1").arg(++copies);
    QFile::remove(copy);
    KXFUZZ_REQUIRE(QFile::copy(path, copy));
    return copy;
}

// One group as a program of the family reads it: a fresh reader, the group's keys, their values.
groupView toolkitView(const QString &path, const QString &group)
{
    const QString copy = freshCopy(path);
    QSettings settings(copy, QSettings::IniFormat);
    settings.beginGroup(group);
    groupView view;
    QStringList keys = settings.childKeys();
    keys.removeAll(QString()); // listed for a line "=...", but no key can reach its value
    for (const QString &key : keys) {
        const QVariant value = settings.value(key);
        view.insert(key, value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                    : value.toString());
    }
    QFile::remove(copy);
    return view;
}

QStringList toolkitGroups(const QString &path)
{
    const QString copy = freshCopy(path);
    QStringList groups = QSettings(copy, QSettings::IniFormat).childGroups();
    QFile::remove(copy);
    groups.removeAll(QString());
    if (!groups.contains(QStringLiteral("4750")))
        groups.append(QStringLiteral("4750"));
    return groups;
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kxfuzz::ensureApplication();
    const QByteArray content = toolkitForm(data, size);
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kxfuzz-XXXXXX")
                                                                          : QString());
    KXFUZZ_REQUIRE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("DefaultInstrDescr.ini"));
    {
        QFile file(path);
        KXFUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        KXFUZZ_REQUIRE(file.write(content) == content.size());
    }

    const QStringList groups = toolkitGroups(path);
    QMap<QString, groupView> before;
    kx4700fp_descriptorFile file(path);
    for (const QString &group : groups) {
        before.insert(group, toolkitView(path, group));
        KXFUZZ_REQUIRE(file.readGroup(group) == before.value(group));
    }

    const QString saved = size > 0 && (data[0] & 1) ? groups.first() : QStringLiteral("4750");
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("1.Descriptor"), QStringLiteral("TCPIP0::a,b;c=d::INSTR")},
        {QStringLiteral("2.Descriptor"), QStringLiteral(" \"q\" \\x\\ ")},
        {QStringLiteral("3.Descriptor"), QString()}};
    if (!file.writeGroup(saved, values)) {
        // Only an entry that the toolkit's reader joins from two sections cannot be changed in place.
        KXFUZZ_REQUIRE(file.errorString().contains(QLatin1String("two sections")));
        KXFUZZ_REQUIRE(fileContent(path) == content);
        return 0;
    }

    groupView expected = before.value(saved);
    for (const auto &value : values)
        expected.insert(value.first, value.second);
    KXFUZZ_REQUIRE(toolkitView(path, saved) == expected);
    KXFUZZ_REQUIRE(file.readGroup(saved) == expected);
    for (const QString &group : groups) {
        if (group != saved)
            KXFUZZ_REQUIRE(toolkitView(path, group) == before.value(group));
    }
    return 0;
}

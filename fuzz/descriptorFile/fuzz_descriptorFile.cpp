// The remembered-descriptor file through the real enter-address dialog: any file
// loads without a crash, a save keeps every line it does not own and remembers
// the entered text first, and the next load offers exactly what was remembered.
// Input: the file's bytes; its first line (up to 255 bytes) is also the entry.

#include "connection/kx4700fp_descriptorFile.h"
#include "connection/kx4700fp_mbEnterAddress.h"
#include "kxfuzz_support.h"
#include "kxtest_modalAnswerer.h"
#include "kxtest_numberOnlyModel.h"
#include "kxtest_support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Lines a save may rewrite: "N.Descriptor=..." in some group. Every other line stays,
// where a line is what ends at a line break: quotes and a backslash at a line's end
// join lines into one value, which then goes whole.
bool mayBeRewritten(const QByteArray &line)
{
    return line.contains("Descriptor") && line.contains('=');
}

QList<QByteArray> physicalLines(const QByteArray &content)
{
    QList<QByteArray> lines;
    int start = 0;
    for (int at = 0; at <= content.size(); ++at) {
        if (at == content.size() || content.at(at) == '\n' || content.at(at) == '\r') {
            lines << content.mid(start, at - start);
            start = at + 1;
        }
    }
    return lines;
}

QList<QByteArray> keptLines(const QByteArray &content)
{
    QList<QByteArray> lines;
    if (content.contains('"') || content.contains('\\'))
        return lines;
    for (const QByteArray &line : physicalLines(content))
        if (!mayBeRewritten(line) && !line.isEmpty())
            lines << line;
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool containsAll(QList<QByteArray> all, const QList<QByteArray> &wanted)
{
    std::sort(all.begin(), all.end());
    return std::includes(all.begin(), all.end(), wanted.begin(), wanted.end());
}

void checkTextRoundTrip(const QString &text)
{
    KXFUZZ_REQUIRE(kx4700fp_descriptorFile::valueText(kx4700fp_descriptorFile::encodedValue(text)) == text);
    const QByteArray encoded = kx4700fp_descriptorFile::encodedValue(text);
    KXFUZZ_REQUIRE(!encoded.contains('\n') && !encoded.contains('\r') && !encoded.contains('\0'));
    KXFUZZ_REQUIRE(!encoded.startsWith("@Variant(") && !encoded.startsWith("@ByteArray("));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kxfuzz::ensureApplication();
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const QString entry = QString::fromUtf8(content.left(content.indexOf('\n')).left(255));
    checkTextRoundTrip(entry);
    checkTextRoundTrip(QString::fromLatin1(content.left(255)));

    // One folder and one dialog for every input: loading rebuilds the dialog's state from the file.
    // Saves flush to disk; a folder in memory, where there is one, keeps that quick.
    static QTemporaryDir profile(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kxfuzz-XXXXXX")
                                                                           : QString());
    KXFUZZ_REQUIRE(profile.isValid());
    qputenv("ALLUSERSPROFILE", QFile::encodeName(profile.path()));
    const QString path = profile.path() + QStringLiteral("/Orvane/DefaultInstrDescr.ini");
    QDir().mkpath(profile.path() + QStringLiteral("/Orvane"));
    {
        QFile file(path);
        KXFUZZ_REQUIRE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static kxtest_numberOnlyModel model(4750);
    static kx4700fp_mbEnterAddress dialog(&model);
    QComboBox *box = dialog.findChild<QComboBox *>();
    kxtest_ModalAnswerer answerer; // a writable file needs no box: any box is recorded and rejected
    dialog.loadDescriptors();
    const QStringList loaded = kxtest::itemTexts(box);
    KXFUZZ_REQUIRE(loaded.size() >= 1 && loaded.size() <= 5);
    const QMap<QString, QString> group = kx4700fp_descriptorFile(path).readGroup(QStringLiteral("4750"));
    bool fromFile = false; // else the default was offered
    for (int n = 1; n <= 5; ++n)
        fromFile = fromFile || !group.value(QStringLiteral("%1.Descriptor").arg(n)).isEmpty();

    box->setEditText(entry);
    const QString entered = box->currentText();
    const QString saved = dialog.saveDescriptor();
    KXFUZZ_REQUIRE(saved == entered);
    KXFUZZ_REQUIRE(answerer.seen().isEmpty());
    if (entered.isEmpty())
        return 0;

    QFile file(path);
    KXFUZZ_REQUIRE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    KXFUZZ_REQUIRE(containsAll(physicalLines(written), keptLines(content)));

    // The entry first, then what the file remembered before, five at most.
    QStringList expected = fromFile ? loaded : QStringList();
    expected.removeAll(QString());
    expected.removeOne(entered);
    expected.prepend(entered);
    dialog.loadDescriptors();
    KXFUZZ_REQUIRE(kxtest::itemTexts(box) == expected.mid(0, 5));
    return 0;
}

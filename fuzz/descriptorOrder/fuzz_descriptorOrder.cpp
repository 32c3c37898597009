// The descriptor order and the discovery's sort on arbitrary lists: the order is
// irreflexive and asymmetric whatever the texts, and sorting returns a
// permutation of what it was given. Input: descriptors, one a line; a line's
// text after a tab is the record's network address.

#include "connection/kx4700fp_descriptors.h"
#include "connection/kx4700fp_discovery.h"
#include "kxfuzz_support.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

QList<resourceInfo_t> recordsOf(const QByteArray &input)
{
    QList<resourceInfo_t> records;
    for (const QByteArray &line : input.split('\n')) {
        const int tab = line.indexOf('\t');
        resourceInfo_t record;
        // Descriptors reach the order as VISA's 8-bit text; other bytes are tried too.
        record.descriptor = QString::fromLatin1(tab < 0 ? line : line.left(tab));
        if (tab >= 0)
            record.networkAddress = QString::fromUtf8(line.mid(tab + 1));
        records.append(record);
    }
    return records;
}

QStringList sortedTexts(const QList<resourceInfo_t> &records)
{
    QStringList texts;
    for (const resourceInfo_t &record : records)
        texts << record.descriptor + QLatin1Char('\t') + record.networkAddress;
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QList<resourceInfo_t> records = recordsOf(input);
    if (records.size() > 64)
        return 0; // the pairs below grow with the square

    for (const resourceInfo_t &a : records) {
        KXFUZZ_REQUIRE(!descriptorLessThan(a.descriptor, a.descriptor));
        for (const resourceInfo_t &b : records)
            KXFUZZ_REQUIRE(
                !(descriptorLessThan(a.descriptor, b.descriptor) && descriptorLessThan(b.descriptor, a.descriptor)));
        // The parts the order reads must stay within what a descriptor can say.
        const QString prefix = interfacePrefix(a.descriptor);
        KXFUZZ_REQUIRE(prefix.size() <= a.descriptor.size());
        KXFUZZ_REQUIRE(prefix == prefix.toUpper());
        KXFUZZ_REQUIRE(a.descriptor.startsWith(interfaceGroup(a.descriptor)));
    }

    const QStringList before = sortedTexts(records);
    sortByDescriptor(records, [](const resourceInfo_t &record) { return record.descriptor; });
    KXFUZZ_REQUIRE(sortedTexts(records) == before);
    return 0;
}

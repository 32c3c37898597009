// Text committed into an integer digit control, in every offered base, width
// 1 to 64 and signedness, against a 128-bit model of the commit rule:
// - a signed control in a decimal row reads a signed 64-bit decimal number;
//   every other case reads an unsigned 64-bit number in the row's base
//   (an optional '+', no '-');
// - an unsigned control keeps the unsigned reading as it is, so values with
//   bit 63 set stay themselves; a signed one takes its 64-bit two's complement;
// - outside the decimal rows the value is then normalised to the width;
// - then clamped to the range; a text that cannot be read leaves the value.
// The shown text, read again by the same rule, gives the value back.
//
// Input: width byte, flags byte (bit 0 signed, bit 1 a range of its own given by
// the next 16 bytes as two big-endian 64-bit numbers), then lines: a row byte
// and the text (printable ASCII: what can be typed), committed as the field does it.

#include "widgets/kx4700fp_digitCtrl.h"
#include "kxfuzz_support.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

using s128 = __int128;
using u128 = unsigned __int128;

const u128 mask80 = (u128(1) << 80) - 1;

s128 signedOf(const intXXL &value)
{
    u128 bits = 0;
    for (int i = intXXL::wordCount - 1; i >= 0; --i)
        bits = (bits << 16) | value.word(i);
    return (bits >> 79) ? s128(bits) - (s128(1) << 80) : s128(bits);
}

struct controlModel {
    int width;
    bool isSigned;
    s128 minimum;
    s128 maximum;

    s128 widthMask() const { return (s128(1) << width) - 1; }
    s128 normalised(s128 value) const
    {
        if (!isSigned)
            return s128(u128(value) & mask80) & widthMask();
        return ((value >> (width - 1)) & 1) ? (value | ~widthMask()) : value;
    }
    s128 clamped(s128 value) const
    {
        if (value > maximum)
            return maximum;
        return value < minimum ? minimum : value;
    }
};

int digitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A' + 10;
    return 99;
}

// The digits of text in base, below limit; false when there are none, a digit
// is not one of the base or the number exceeds limit.
bool readMagnitude(const QByteArray &text, int base, u128 limit, u128 *out)
{
    if (text.isEmpty())
        return false;
    u128 value = 0;
    for (const char ch : text) {
        const int digit = digitValue(ch);
        if (digit >= base)
            return false;
        value = value * u128(base) + u128(digit);
        if (value > limit)
            return false;
    }
    *out = value;
    return true;
}

// What committing text makes of the value, by the rule above.
s128 committed(const controlModel &model, int base, const QByteArray &text, s128 old)
{
    u128 magnitude = 0;
    s128 read = 0;
    if (model.isSigned && base == 10) {
        const bool negative = text.startsWith('-');
        const QByteArray digits = text.startsWith('-') || text.startsWith('+') ? text.mid(1) : text;
        const u128 limit = negative ? u128(1) << 63 : (u128(1) << 63) - 1;
        if (!readMagnitude(digits, 10, limit, &magnitude))
            return old;
        read = negative ? -s128(magnitude) : s128(magnitude);
    } else {
        const QByteArray digits = text.startsWith('+') ? text.mid(1) : text;
        if (!readMagnitude(digits, base, (u128(1) << 64) - 1, &magnitude))
            return old;
        read = model.isSigned ? s128(qint64(quint64(magnitude))) : s128(magnitude);
    }
    return model.clamped(base == 10 ? read : model.normalised(read));
}

class reader
{
public:
    reader(const uint8_t *data, size_t size) : m_data(reinterpret_cast<const char *>(data), int(size)) {}
    uint8_t byte() { return m_position < m_data.size() ? uint8_t(m_data.at(m_position++)) : 0; }
    qint64 number64()
    {
        quint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | byte();
        return qint64(value);
    }
    QList<QByteArray> lines() const { return m_data.mid(m_position).split('\n'); }

private:
    QByteArray m_data;
    int m_position = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kxfuzz::ensureApplication();
    reader in(data, size);
    const int width = in.byte() % 64 + 1;
    const uint8_t flags = in.byte();
    const bool isSigned = flags & 1;
    qint64 rangeA = isSigned ? qint64(~quint64(0) << (width - 1)) : 0;
    qint64 rangeB = isSigned ? qint64((quint64(1) << (width - 1)) - 1) : -1; // -1: every bit, normalised
    if (flags & 2) {
        rangeA = in.number64();
        rangeB = in.number64();
    }

    kx4700fp_digitCtrl control(rangeA, rangeB, 1, isSigned, width, "%d");
    QLineEdit *field = control.findChild<QLineEdit *>();
    KXFUZZ_REQUIRE(field);
    controlModel model{width, isSigned, signedOf(control.minimumValue()), signedOf(control.maximumValue())};
    const s128 typeMinimum = isSigned ? -(s128(1) << (width - 1)) : 0;
    const s128 typeMaximum = isSigned ? (s128(1) << (width - 1)) - 1 : (s128(1) << width) - 1;
    KXFUZZ_REQUIRE(model.minimum >= typeMinimum && model.maximum <= typeMaximum);
    // Limits with bits above the width can leave a signed minimum above the type
    // maximum, an odd range of its own; the commit rule is tried on sound ranges.
    if (model.minimum > model.maximum)
        return 0;

    int changes = 0;
    QObject::connect(&control, qOverload<qint64>(&kx4700fp_digitCtrl::valueChanged), [&changes] { ++changes; });
    const int rows[] = {isSigned ? kx4700fp_digitCtrl::RowDecimal : kx4700fp_digitCtrl::RowUnsignedDecimal,
                        kx4700fp_digitCtrl::RowHexadecimal, kx4700fp_digitCtrl::RowHexadecimalUpper,
                        kx4700fp_digitCtrl::RowOctal, kx4700fp_digitCtrl::RowBinary};
    const QList<QByteArray> lines = in.lines();
    for (int n = 0; n < lines.size() && n < 16; ++n) {
        const QByteArray &line = lines.at(n);
        const int row = rows[(line.isEmpty() ? 0 : uint8_t(line.at(0))) % 5];
        const QByteArray text = line.mid(1);
        control.setBase(row);
        const int base = kx4700fp_digitCtrl::baseTable[row].base;

        // Only what can be typed and what the field lets through can be committed;
        // an unfinished entry (Intermediate) is committed when the field loses the focus.
        if (std::any_of(text.begin(), text.end(), [](char ch) { return ch < 0x20 || ch > 0x7E; }))
            continue;
        QString typed = QString::fromLatin1(text);
        int position = 0;
        if (field->validator()->validate(typed, position) == QValidator::Invalid)
            continue;

        const s128 before = signedOf(control.intValue);
        const s128 expected = committed(model, base, text, before);
        changes = 0;
        field->setText(QString::fromLatin1(text));
        QMetaObject::invokeMethod(field, "returnPressed");
        KXFUZZ_REQUIRE(signedOf(control.intValue) == expected);
        KXFUZZ_REQUIRE(changes == (expected != before ? 1 : 0));

        const QByteArray shown = control.displayText().toLatin1();
        KXFUZZ_REQUIRE(field->text() == control.displayText());
        KXFUZZ_REQUIRE(committed(model, base, shown, expected + 1) == expected);
        QMetaObject::invokeMethod(field, "returnPressed");
        KXFUZZ_REQUIRE(signedOf(control.intValue) == expected);
    }
    return 0;
}

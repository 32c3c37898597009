/*
 * Turns a finished device call into a sentence for the user and signals recorded actions to
 * listeners. describe() parses the signature, picks a row of the word table by operation and,
 * where the row asks for it, by the value of one argument, then fills the row's placeholders.
 * Values are matched to the signature's arguments by position, so both must be in the same order.
 * An operation without a row gets an empty text, and post() drops an action whose words are empty.
 * The signals come from one shared instance, while a separate atomic count tracks the listeners.
 */
#include "core/kx4700fp_deviceFeedback.h"

#include "core/kx4700fp_callSignature.h"
#include "core/kx4700fp_trgNames.h"
#include "kx4700.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

// As a count, not a flag, it lets listeners overlap: one stopListening() takes back one listen().
std::atomic<int> kx4700fp_deviceFeedback::s_listeners{0};

namespace {

// The words of one operation. A placeholder {name} is the argument of that
// name in the call's signature, in hexadecimal where the signature shows it so
// (":x"); {name|cards} reads a card mask, {name|volts} a reference voltage,
// {name|irq} a VXI interrupt line, {name|group} a trigger group and
// {name|line@groupArgument} a line of the group in that argument, both named as
// the panels name them ("FC_A", "FC 3"). Where selector is given, the row applies only
// when that argument has selectorValue.
struct feedbackWords {
    const char *operation;
    // Null makes the row match on the operation alone.
    const char *selector;
    qint64 selectorValue;
    // Used for warnings as well as success; describe() then appends the remark about the warning.
    const char *done;
    const char *failed;
};

// The first matching row wins, so a row without a selector would hide later rows of the same
// operation. Selector and placeholder names must equal the argument names in the call's signature:
// an unknown placeholder name shows as "?", and an unknown selector name never matches. A
// driveLine call whose mode is none of the three listed here gets no words at all.
const feedbackWords wordTable[] = {
    {"readRegister16", nullptr, 0, "Read {value} from register {address} of card {slot}",
     "Reading register {address} of card {slot} failed"},
    {"readRegister32", nullptr, 0, "Read {value} from register {address} of card {slot}",
     "Reading register {address} of card {slot} failed"},
    {"readRegister64", nullptr, 0, "Read {value} from register {address} of card {slot}",
     "Reading register {address} of card {slot} failed"},
    {"writeRegister16", nullptr, 0, "Wrote {value} to register {address} of card {slot}",
     "Writing {value} to register {address} of card {slot} failed"},
    {"writeRegister32", nullptr, 0, "Wrote {value} to register {address} of card {slot}",
     "Writing {value} to register {address} of card {slot} failed"},
    {"writeRegister64", nullptr, 0, "Wrote {value} to register {address} of card {slot}",
     "Writing {value} to register {address} of card {slot} failed"},
    {"readFifo16", nullptr, 0, "Read {count} elements from FIFO port {port} of card {slot}",
     "Reading {count} elements from FIFO port {port} of card {slot} failed"},
    {"readFifo32", nullptr, 0, "Read {count} elements from FIFO port {port} of card {slot}",
     "Reading {count} elements from FIFO port {port} of card {slot} failed"},
    {"readFifo64", nullptr, 0, "Read {count} elements from FIFO port {port} of card {slot}",
     "Reading {count} elements from FIFO port {port} of card {slot} failed"},
    {"writeFifo16", nullptr, 0, "Wrote {count} elements to FIFO port {port} of card {slot}",
     "Writing {count} elements to FIFO port {port} of card {slot} failed"},
    {"writeFifo32", nullptr, 0, "Wrote {count} elements to FIFO port {port} of card {slot}",
     "Writing {count} elements to FIFO port {port} of card {slot} failed"},
    {"writeFifo64", nullptr, 0, "Wrote {count} elements to FIFO port {port} of card {slot}",
     "Writing {count} elements to FIFO port {port} of card {slot} failed"},
    {"resetCards", nullptr, 0, "Reset {slotMask|cards}", "Resetting {slotMask|cards} failed"},
    {"broadcastWrite", nullptr, 0, "Wrote {value} to register {address} of {cardMask|cards}",
     "Writing {value} to register {address} of {cardMask|cards} failed"},
    {"setReference", nullptr, 0, "Reference set to {volts|volts}", "Setting the reference to {volts|volts} failed"},
    {"resetMotherboard", nullptr, 0, "Motherboard reset", "Resetting the motherboard failed"},
    {"connectLines", "connect", 1,
     "Connected {srcGroup|group} line {srcLine|line@srcGroup} to {destGroup|group} line {destLine|line@destGroup}",
     "Connecting {srcGroup|group} line {srcLine|line@srcGroup} to {destGroup|group} line "
     "{destLine|line@destGroup} failed"},
    {"connectLines", "connect", 0,
     "Disconnected {srcGroup|group} line {srcLine|line@srcGroup} from {destGroup|group} line "
     "{destLine|line@destGroup}",
     "Disconnecting {srcGroup|group} line {srcLine|line@srcGroup} from {destGroup|group} line "
     "{destLine|line@destGroup} failed"},
    {"driveLine", "mode", KX4700_TRG_ASSERT, "Asserted {group|group} line {line|line@group}",
     "Asserting {group|group} line {line|line@group} failed"},
    {"driveLine", "mode", KX4700_TRG_DEASSERT, "Deasserted {group|group} line {line|line@group}",
     "Deasserting {group|group} line {line|line@group} failed"},
    {"driveLine", "mode", KX4700_TRG_PULSE, "Pulsed {group|group} line {line|line@group}",
     "Pulsing {group|group} line {line|line@group} failed"},
    {"readLineStates", nullptr, 0,
     "Read the line states of {group|group}: sources {sourceStates}, destinations {destStates}",
     "Reading the line states of {group|group} failed"},
    {"installHandler", nullptr, 0, "Installed the interrupt handler of {group|group} line {line|line@group}",
     "Installing the interrupt handler of {group|group} line {line|line@group} failed"},
    {"uninstallHandler", nullptr, 0, "Removed the interrupt handler of {group|group} line {line|line@group}",
     "Removing the interrupt handler of {group|group} line {line|line@group} failed"},
    {"selectIrqLine", nullptr, 0, "VXI interrupt line set to {line|irq}",
     "Setting the VXI interrupt line to {line|irq} failed"},
};

using parameter = kx4700fp_callSignature::argument;
using parameterList = std::vector<parameter>;

qint64 signedValue(const kx4700fp_feedbackValue &value)
{
    // All 64 bits are reinterpreted, so a value with every bit set reads as -1.
    return qint64(value.bits);
}

QString cardsText(quint64 mask)
{
    QStringList cards;
    // Slots count from 1 and bits from 0: mask 0x15 has bits 0, 2 and 4 set and gives cards 1, 3
    // and 5. The shifted 1 must be 64 bits wide to reach slot 64.
    for (int slot = 1; slot <= 64; ++slot) {
        if (mask & (quint64(1) << (slot - 1)))
            cards << QString::number(slot);
    }
    if (cards.isEmpty())
        return QStringLiteral("no card");
    if (cards.size() == 1)
        return QStringLiteral("card ") + cards.first();
    // Taking the last card off first leaves the others for the comma list: "1, 3" and "5" become
    // "cards 1, 3 and 5".
    const QString last = cards.takeLast();
    return QStringLiteral("cards %1 and %2").arg(cards.join(QStringLiteral(", ")), last);
}

QString numberText(const kx4700fp_feedbackValue &value, bool hex)
{
    // A real number is held in its own field, so it is handled before the hex flag and ignores it.
    if (value.kind == kx4700fp_feedbackValue::Kind::real)
        return QString::number(value.real);
    // Hex shows the raw bits whatever the sign; only the digits are put in upper case, so 255
    // gives "0xFF".
    if (hex)
        return QStringLiteral("0x") + QString::number(value.bits, 16).toUpper();
    return value.isSigned ? QString::number(signedValue(value)) : QString::number(value.bits);
}

// The value of the argument of that name, none when the signature has no such argument.
kx4700fp_feedbackValue valueOf(const QByteArray &name, const parameterList &parameters,
                               const std::vector<kx4700fp_feedbackValue> &values)
{
    // The shorter list sets the limit, so a signature with more or fewer names than the call has
    // values is never read past its end.
    for (size_t i = 0; i < parameters.size() && i < values.size(); ++i) {
        if (parameters[i].name == name)
            return values[i];
    }
    return {};
}

QString placeholderText(const parameter &entry, const kx4700fp_feedbackValue &value, const QByteArray &form,
                        const parameterList &parameters, const std::vector<kx4700fp_feedbackValue> &values)
{
    // Must come before the forms below, which read the bits or the real number without looking at
    // the kind.
    if (value.kind == kx4700fp_feedbackValue::Kind::none)
        return QStringLiteral("?");
    if (form == "group") {
        const QString name = trgGroupName(int(signedValue(value)));
        // A group that has no name still appears, as its decimal number.
        return name.isEmpty() ? numberText(value, false) : name;
    }
    if (form.startsWith("line@")) {
        // Skips the five characters of "line@": for "line@srcGroup" the group is looked up in the
        // argument srcGroup. If that argument is absent or the line has no name, the plain line
        // number is shown.
        const kx4700fp_feedbackValue group = valueOf(form.mid(5), parameters, values);
        const QString name = group.kind == kx4700fp_feedbackValue::Kind::none
                                 ? QString()
                                 : trgLineName(int(signedValue(group)), int(signedValue(value)));
        return name.isEmpty() ? numberText(value, false) : name;
    }
    if (form == "cards")
        return cardsText(value.bits);
    // Reads the real field, so this form suits only arguments passed as floating-point numbers.
    if (form == "volts")
        return kx4700fp_deviceFeedback::referenceText(value.real);
    if (form == "irq")
        return value.bits == 0 ? QStringLiteral("NONE") : QStringLiteral("IRQ %1").arg(value.bits);
    // The hex choice comes from the signature, not from the word table, so one placeholder can
    // show either way.
    return numberText(value, entry.hex);
}

const feedbackWords *wordsFor(const QByteArray &operation, const parameterList &parameters,
                              const std::vector<kx4700fp_feedbackValue> &values)
{
    for (const feedbackWords &words : wordTable) {
        if (operation != words.operation)
            continue;
        if (!words.selector)
            return &words;
        // A selector row applies only if the named argument is present with exactly that value;
        // otherwise the search goes on to the operation's next row.
        for (size_t i = 0; i < parameters.size() && i < values.size(); ++i) {
            if (parameters[i].name == words.selector && signedValue(values[i]) == words.selectorValue)
                return &words;
        }
    }
    return nullptr;
}

// The text of the argument a placeholder names ("address" or "slotMask|cards"): "?" for none.
QString replacementFor(const QByteArray &placeholder, const parameterList &parameters,
                       const std::vector<kx4700fp_feedbackValue> &values)
{
    // In "slotMask|cards" the bar is at index 8, so the name is "slotMask" and the form "cards";
    // without a bar the form stays empty and the value is shown as a number.
    const int bar = placeholder.indexOf('|');
    const QByteArray name = bar < 0 ? placeholder : placeholder.left(bar);
    const QByteArray form = bar < 0 ? QByteArray() : placeholder.mid(bar + 1);
    QString replacement = QStringLiteral("?");
    for (size_t i = 0; i < parameters.size() && i < values.size(); ++i) {
        if (parameters[i].name == name)
            replacement = placeholderText(parameters[i], values[i], form, parameters, values);
    }
    return replacement;
}

QString filledIn(const char *pattern, const parameterList &parameters, const std::vector<kx4700fp_feedbackValue> &values)
{
    QString text;
    const char *rest = pattern;
    // Each round copies the plain text before a brace, then the replacement. "Reset
    // {slotMask|cards}" with mask 3 gives "Reset " and then "cards 1 and 2". Inserted text is not
    // scanned again, so braces in it would stay as they are.
    while (const char *open = std::strchr(rest, '{')) {
        const char *close = std::strchr(open, '}');
        // An unclosed brace ends the search, and the text from there on is copied unchanged below.
        if (!close)
            break;
        text += QLatin1String(rest, int(open - rest));
        text += replacementFor(QByteArray(open + 1, int(close - open - 1)), parameters, values);
        rest = close + 1;
    }
    text += QLatin1String(rest);
    return text;
}

} // namespace

kx4700fp_deviceFeedback *kx4700fp_deviceFeedback::instance()
{
    // Built on the first call; the language makes that initialisation happen once even if several
    // threads arrive together.
    static kx4700fp_deviceFeedback feedback;
    return &feedback;
}

kx4700fp_deviceFeedback::kx4700fp_deviceFeedback()
{
    // The window receives the actions queued.
    qRegisterMetaType<kx4700fp_recordedAction>();
}

void kx4700fp_deviceFeedback::listen()
{
    // Creating the instance first means the action type is registered before the count rises.
    instance();
    // Relaxed order keeps the count exact but orders no other memory, so no other data may rely on
    // it being visible once the count has changed.
    s_listeners.fetch_add(1, std::memory_order_relaxed);
}

void kx4700fp_deviceFeedback::stopListening()
{
    // Each call must pair with an earlier listen(), or the count falls below zero.
    s_listeners.fetch_sub(1, std::memory_order_relaxed);
}

QString kx4700fp_deviceFeedback::describe(const char *signature, ViStatus status,
                                          std::initializer_list<kx4700fp_feedbackValue> arguments)
{
    // The reference stays valid while the words are built, because the per-thread cache never
    // erases an entry and its map does not move entries when it grows.
    const kx4700fp_callSignature &parsed = kx4700fp_callSignature::of(signature);
    const parameterList &parameters = parsed.arguments;
    const std::vector<kx4700fp_feedbackValue> values(arguments);
    const feedbackWords *words = wordsFor(parsed.operation, parameters, values);
    if (!words)
        return QString();
    // VISA uses negative statuses for errors and positive ones for warnings, so a warning still
    // reads as done.
    if (status < VI_SUCCESS)
        return filledIn(words->failed, parameters, values);
    QString done = filledIn(words->done, parameters, values);
    if (status > VI_SUCCESS)
        done += QStringLiteral(", with a warning");
    return done;
}

void kx4700fp_deviceFeedback::post(const kx4700fp_recordedAction &action)
{
    // This holds back both signals. Session recording does not depend on it, as
    // kx4700fp_deviceCall hands the action to the recorder itself.
    if (action.words.isEmpty())
        return;
    // The flag is true for errors only; a warning is reported as not failed.
    emit instance()->actionReported(action.words, action.status < VI_SUCCESS);
    emit instance()->actionRecorded(action);
}

QString kx4700fp_deviceFeedback::referenceText(double volts)
{
    // The magnitude decides, so negative voltages scale alike: -0.25 gives "-250.00000 mV", while
    // exactly 1.0 gives "1.0000000 V".
    if (std::fabs(volts) < 1.0)
        return QString::asprintf("%.5lf mV", volts * 1000.0);
    return QString::asprintf("%.7lf V", volts);
}

/*
 * Turns recorded driver actions into the source of a C99 program that makes the same calls again
 * and compares the answers. A table of operation forms tells a step writer how each argument is
 * spelt, declared and checked, and every recorded action passes through it in order. While
 * writing, the step writer notes which C helpers the steps need and moves large element blocks
 * into a separate data buffer. The header comment, the helpers and main() depend on those notes,
 * so they are put together only after the last step is written.
 */
#include "recording/kx4700fp_cProgramWriter.h"

#include "kx4700.h"

#include <QList>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <utility>

namespace {

// How an argument of a block operation reaches the call.
enum class role {
    common,   // h->common
    number,   // an integer argument, in the C type given
    real,     // a double
    out,      // a number the call returns through a pointer, checked against the recording
    block,    // an element block, written from (or, for a read, compared with) the recording
    session,  // the session opened by the driver's init
    handler,  // the program's interrupt callback
    userData, // the interrupt line the callback is told about
};

// The name does two jobs: it looks up the recorded argument and, for an out argument, names the C
// variable in the generated step. The type is null for kinds whose text is fixed, so it must be
// set wherever a literal or a declaration is written.
struct parameter {
    const char *name;
    role kind;
    const char *type;
    bool hex;
};

struct operationForm {
    const char *name;
    // The mbHandle_t block that holds it.
    const char *block;
    // Decides what becomes of a block argument: a read gets an empty array to fill and an
    // "expected" array to compare it with, a write gets one array with the recorded elements.
    bool reads;
    // In the order of the C call, since the call text is joined from this list as it stands. An
    // empty list marks an operation that cannot be replayed.
    std::vector<parameter> parameters;
};

// Parameters that several operations share. Their names must equal those in the recording: an
// argument that is not found is written as zero, with no complaint.
const parameter common{"common", role::common, nullptr, false};
const parameter slot{"slot", role::number, "ViUInt16", false};
const parameter variant{"variant", role::number, "ViInt32", false};
const parameter address{"address", role::number, "ViUInt32", true};
const parameter port{"port", role::number, "ViUInt32", true};
const parameter count{"count", role::number, "ViUInt32", false};
const parameter group{"group", role::number, "ViUInt16", false};
const parameter line{"line", role::number, "ViUInt16", false};

// Stands in for a null pointer when an operation is not in the table, so formOf() can return a
// reference. Its empty parameter list is what write() tests.
const operationForm &unknownForm()
{
    static const operationForm form{"", "", false, {}};
    return form;
}

// One entry per replayable operation. To add one, give the member name of the call, the handle
// block that holds it and the arguments in call order; the declarations, the call and the checks
// then follow from the kinds. Every entry starts with common, which write() relies on when it puts
// h-> in front of it.
const std::vector<operationForm> &operationForms()
{
    static const std::vector<operationForm> forms{
        {"resetMotherboard", "sys", false, {common}},
        {"resetCards",
         "fc",
         false,
         {common, {"slotMask", role::number, "ViUInt16", true}, {"resetKind", role::number, "ViInt32", false}}},
        {"readRegister16", "fc", true, {common, slot, address, {"value", role::out, "ViUInt16", true}}},
        {"readRegister32", "fc", true, {common, variant, slot, address, {"value", role::out, "ViUInt32", true}}},
        {"readRegister64", "fc", true, {common, variant, slot, address, {"value", role::out, "ViUInt64", true}}},
        {"writeRegister16", "fc", false, {common, slot, address, {"value", role::number, "ViUInt16", true}}},
        {"writeRegister32", "fc", false, {common, variant, slot, address, {"value", role::number, "ViUInt32", true}}},
        {"writeRegister64", "fc", false, {common, variant, slot, address, {"value", role::number, "ViUInt64", true}}},
        {"broadcastWrite",
         "fc",
         false,
         {common, {"cardMask", role::number, "ViUInt32", true}, address, {"value", role::number, "ViUInt16", true}}},
        {"readFifo16", "fc", true, {common, slot, port, count, {"elements", role::block, "ViUInt16", true}}},
        {"writeFifo16", "fc", false, {common, slot, port, count, {"elements", role::block, "ViUInt16", true}}},
        {"readFifo32", "fc", true, {common, variant, slot, port, count, {"elements", role::block, "ViUInt32", true}}},
        {"writeFifo32", "fc", false, {common, variant, slot, port, count, {"elements", role::block, "ViUInt32", true}}},
        {"readFifo64", "fc", true, {common, variant, slot, port, count, {"elements", role::block, "ViUInt64", true}}},
        {"writeFifo64", "fc", false, {common, variant, slot, port, count, {"elements", role::block, "ViUInt64", true}}},
        {"setReference", "vref", false, {common, {"volts", role::real, "ViReal64", false}}},
        {"selectIrqLine", "irq", false, {common, {"line", role::number, "ViInt32", false}}},
        {"installHandler",
         "irq",
         false,
         {common,
          {"vi", role::session, nullptr, false},
          group,
          line,
          {"handler", role::handler, nullptr, false},
          {"userData", role::userData, nullptr, false}}},
        {"uninstallHandler", "irq", false, {common, group, line}},
        {"connectLines",
         "trg",
         false,
         {common,
          {"srcGroup", role::number, "ViUInt16", false},
          {"srcLine", role::number, "ViUInt16", false},
          {"destGroup", role::number, "ViUInt16", false},
          {"destLine", role::number, "ViUInt16", false},
          {"connect", role::number, "ViUInt16", false}}},
        {"driveLine",
         "trg",
         false,
         {common,
          group,
          line,
          {"mode", role::number, "ViInt32", false},
          {"arg1", role::number, "ViInt32", false},
          {"arg2", role::number, "ViInt32", false}}},
        {"readLineStates",
         "trg",
         true,
         {common, group, {"sourceStates", role::out, "ViUInt32", true}, {"destStates", role::out, "ViUInt32", true}}},
    };
    return forms;
}

// The returned reference stays valid for the whole run, because both the table and the unknown
// form are function statics.
const operationForm &formOf(const QByteArray &operation)
{
    for (const operationForm &form : operationForms()) {
        if (operation == form.name)
            return form;
    }
    return unknownForm();
}

// The width in bits is read from the end of the type name: ViUInt16 gives 16, ViUInt64 gives 64,
// and whatever ends otherwise counts as 32. A new type of another width needs its own case here.
int widthOf(const char *type)
{
    const QByteArray name(type);
    if (name.endsWith("16"))
        return 16;
    if (name.endsWith("64"))
        return 64;
    return 32;
}

bool isSignedType(const char *type)
{
    return QByteArray(type).startsWith("ViInt");
}

// An integer in the argument's C type: cut to its width, unsigned literals past
// the signed range carry their suffix, and the smallest signed value is spelt
// so that no literal overflows.
QByteArray integerLiteral(quint64 bits, const char *type, bool hex)
{
    // Bits above the argument's width are dropped first, so a sign-extended or oversized recorded
    // value cannot leak into the literal.
    const int width = widthOf(type);
    bits &= kx4700::widthMask(width);
    // Signed values are written in decimal whatever hex says: the bits 0xFFFFFFFF as ViInt32
    // become -1.
    if (isSignedType(type)) {
        const qint64 value = kx4700::signExtended(bits, width);
        // C has no negative literals: -2147483648 is a minus applied to 2147483648, which does not
        // fit an int. The subtraction stays in range at each step, and the brackets keep it whole
        // inside an argument list.
        if (width == 32 && value == -2147483647LL - 1)
            return QByteArrayLiteral("(-2147483647 - 1)");
        if (width == 64 && value == std::numeric_limits<qint64>::min())
            return QByteArrayLiteral("(-9223372036854775807LL - 1)");
        return QByteArray::number(value) + (width == 64 ? "LL" : "");
    }
    // Only the digits are put in upper case, so the prefix stays 0x: 48879 becomes 0xBEEF. In
    // decimal, 4294967295 becomes 4294967295u, and values above that carry ULL in both notations.
    QByteArray text = hex ? "0x" + QByteArray::number(bits, 16).toUpper() : QByteArray::number(bits);
    // A hexadecimal literal takes an unsigned type by itself; a decimal one past the signed range does not.
    if (bits > 0xFFFFFFFFu)
        text += "ULL";
    else if (!hex && bits > 0x7FFFFFFFu)
        text += 'u';
    return text;
}

// Infinity and NaN have no literal in C99, so they are built from HUGE_VAL, for which the
// generated program includes math.h; zero times infinity gives NaN.
QByteArray realLiteral(double value)
{
    if (std::isnan(value))
        return QByteArrayLiteral("(0.0 * HUGE_VAL)");
    if (std::isinf(value))
        return value > 0 ? QByteArrayLiteral("HUGE_VAL") : QByteArrayLiteral("(-HUGE_VAL)");
    // Seventeen significant digits bring back the same double when the C compiler reads them: 0.1
    // is written as 0.10000000000000001. The longest such text has 24 characters, so the buffer
    // has room to spare.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    QByteArray literal(text);
    // A whole number still reads as a double.
    if (!literal.contains('.') && !literal.contains('e'))
        literal += ".0";
    return literal;
}

// Words safe inside a block comment: printable ASCII, no end of comment, no trigraph.
QByteArray commentText(const QString &words)
{
    QByteArray text;
    for (const QChar c : words) {
        const ushort code = c.unicode();
        // Line breaks and other control characters become spaces too, which keeps a comment on one
        // line. A character outside the 16-bit range is two units here and leaves two spaces.
        text += code >= 0x20 && code < 0x7F ? char(code) : ' ';
    }
    while (text.contains("*/"))
        text.replace("*/", "* /");
    while (text.contains("??"))
        text.replace("??", "? ?");
    while (text.contains("/*"))
        text.replace("/*", "/ *");
    return text;
}

// Null means that the status has no name here, and statusLiteral() then writes the number. A name
// added here must be defined by the headers the generated program includes.
const char *statusName(ViStatus status)
{
    switch (status) {
    case VI_SUCCESS:
        return "VI_SUCCESS";
    case KX4700_ERROR_SLOT_EMPTY:
        return "KX4700_ERROR_SLOT_EMPTY";
    case KX4700_ERROR_INVALID_SLOT:
        return "KX4700_ERROR_INVALID_SLOT";
    case KX4700_ERROR_INVALID_VALUE:
        return "KX4700_ERROR_INVALID_VALUE";
    case KX4700_ERROR_INVALID_GROUP:
        return "KX4700_ERROR_INVALID_GROUP";
    case KX4700_ERROR_INVALID_LINE:
        return "KX4700_ERROR_INVALID_LINE";
    case KX4700_ERROR_ROUTE_NOT_ALLOWED:
        return "KX4700_ERROR_ROUTE_NOT_ALLOWED";
    case KX4700_ERROR_NOT_CONTROLLABLE:
        return "KX4700_ERROR_NOT_CONTROLLABLE";
    case KX4700_ERROR_NOT_MONITORABLE:
        return "KX4700_ERROR_NOT_MONITORABLE";
    case KX4700_ERROR_NOT_SUPPORTED:
        return "KX4700_ERROR_NOT_SUPPORTED";
    case KX4700_ERROR_INVALID_MODE:
        return "KX4700_ERROR_INVALID_MODE";
    case KX4700_WARN_FIFO_SHORT:
        return "KX4700_WARN_FIFO_SHORT";
    case KX4700_WARN_ROUTE_EXISTS:
        return "KX4700_WARN_ROUTE_EXISTS";
    default:
        return nullptr;
    }
}

QByteArray statusLiteral(ViStatus status)
{
    // For example, an unnamed status of -5 becomes (ViStatus)(-5). Widening it with its sign and
    // cutting it to 32 bits again in integerLiteral() keeps the value.
    if (const char *name = statusName(status))
        return name;
    // A status is a signed 32-bit value; an error is written as its (negative) number.
    return "(ViStatus)(" + integerLiteral(quint64(qint64(status)), "ViInt32", false) + ")";
}

// The helpers a program's steps call, each written only when some step needs it.
enum class helper { checkStatus, checkU16, checkU32, checkU64, checkBlock, loadBlock, interrupts, waitInterrupts };

// Where a block's elements go: into the source, or into the block file.
class blockSink
{
public:
    explicit blockSink(bool toFile) : m_toFile(toFile) {}
    // Strictly more than the limit: a block of exactly inlineElements elements is still written
    // into the source, and an empty block never goes to the file.
    bool takes(std::size_t elements) const { return m_toFile && elements > kx4700fp_cProgramWriter::inlineElements; }
    // The block's offset in the file.
    quint64 add(const std::vector<quint64> &elements, int width)
    {
        // Blocks are laid end to end without padding, so the size before appending is where this
        // one starts. Each element is written low byte first whatever the host's byte order:
        // 0x1234 at 16 bits gives the bytes 34 12. load_block() in the generated program and
        // blockChecksum() rely on this same order.
        const quint64 offset = quint64(m_data.size());
        for (const quint64 element : elements) {
            for (int byte = 0; byte < width / 8; ++byte)
                m_data += char((element >> (8 * byte)) & 0xFF);
        }
        return offset;
    }
    QByteArray data() const { return m_data; }

private:
    bool m_toFile;
    QByteArray m_data;
};

// Writes the C text of one action at a time. One writer must serve all the actions of a program in
// recorded order, because the handler flag and the interrupt count carry over from step to step; a
// new writer starts with both clear.
class stepWriter
{
public:
    stepWriter(blockSink &sink, std::set<helper> &helpers) : m_sink(sink), m_helpers(helpers) {}

    QByteArray write(const kx4700fp_recordedAction &action);

private:
    QByteArray monitorComment(const kx4700fp_recordedAction &action) const;
    QByteArray interruptWait(const kx4700fp_recordedAction &action);
    QByteArray notReplayed(const kx4700fp_recordedAction &action) const;
    QByteArray argumentText(const parameter &p, const kx4700fp_recordedArgument *argument) const;
    QByteArray callText(const operationForm &form, const kx4700fp_recordedAction &action) const;
    QByteArray declarations(const operationForm &form, const kx4700fp_recordedAction &action);
    QByteArray checks(const operationForm &form, const kx4700fp_recordedAction &action);
    QByteArray elementList(const std::vector<quint64> &elements, const char *type) const;

    // Both belong to the caller and must outlive the writer. They are filled as a side effect of
    // write(), and the caller reads them once all the steps are done.
    blockSink &m_sink;
    std::set<helper> &m_helpers;
    // The load_block() calls of the current step, kept apart from the declarations so that they
    // come after all of them. declarations() refills it on each call.
    QByteArray m_loads;
    bool m_handlerInstalled = false;
    // Interrupts the program must have seen so far, counted over the whole recording and not per
    // step.
    unsigned long m_interrupts = 0;
};

// The program waits for each interrupt the recording saw, where it saw it.
QByteArray stepWriter::interruptWait(const kx4700fp_recordedAction &action)
{
    const QByteArray words = commentText(action.words);
    // Without an installHandler step before it, the generated program has no callback that could
    // count this interrupt, and a wait could only run out. A comment is left in its place.
    if (!m_handlerInstalled)
        return "    /* " + words + " (its handler was installed before the recording began) */\n";
    m_helpers.insert(helper::waitInterrupts);
    // The number handed to the wait is a running total, matching the counter in the program, which
    // is never reset: the third interrupt gives wait_for_interrupts(3ul). Interrupts that arrive
    // early are therefore not lost.
    ++m_interrupts;
    return "    /* " + words + " */\n    if (!wait_for_interrupts(" + QByteArray::number(quint64(m_interrupts)) +
           "ul))\n        goto done;\n";
}

// Polled reads are not made again; the program only carries a note of them. The number of reads is
// given when there was more than one.
QByteArray stepWriter::monitorComment(const kx4700fp_recordedAction &action) const
{
    QByteArray text = "    /* The monitor ran";
    if (action.repeats > 1)
        text += " (" + QByteArray::number(action.repeats) + " reads)";
    text += ". The lamps' last reading: " + commentText(action.words) + " */\n";
    return text;
}

QByteArray stepWriter::notReplayed(const kx4700fp_recordedAction &action) const
{
    // Without a description the operation's own name is shown, so the comment is never left blank.
    const QString what = action.words.isEmpty() ? QString::fromLatin1(action.operation) : action.words;
    return "    /* Not replayed (" + commentText(QString::fromLatin1(action.operation)) + "): " + commentText(what) +
           " */\n";
}

// Gives the text of one argument as it stands in the call. The fixed names must match what the
// rest of the program declares: vi in main(), on_interrupt in the interrupt helper, and source,
// elements and the out variables in declarations(). Only numbers and reals are taken from the
// recording, and a missing one becomes zero.
QByteArray stepWriter::argumentText(const parameter &p, const kx4700fp_recordedArgument *argument) const
{
    switch (p.kind) {
    case role::common:
        return QByteArrayLiteral("common");
    case role::session:
        return QByteArrayLiteral("vi");
    case role::handler:
        return QByteArrayLiteral("on_interrupt");
    case role::userData:
        return QByteArrayLiteral("&source");
    case role::out:
        return "&" + QByteArray(p.name);
    case role::block:
        return QByteArrayLiteral("elements");
    case role::real:
        return realLiteral(argument ? argument->value.real : 0.0);
    case role::number:
        break;
    }
    return integerLiteral(argument ? argument->value.bits : 0, p.type, p.hex);
}

// Builds a call such as readRegister16(common, 3, 0x10, &value). The same text serves as the label
// printed when a check fails and, with the handle put in, as the call itself.
QByteArray stepWriter::callText(const operationForm &form, const kx4700fp_recordedAction &action) const
{
    QByteArrayList arguments;
    for (const parameter &p : form.parameters)
        arguments << argumentText(p, action.argument(p.name));
    return action.operation + '(' + arguments.join(", ") + ')';
}

// Writes a brace initialiser with eight elements to a row, so ten elements make rows of eight and
// two. The last one gets no comma. Callers must not pass an empty block, since empty braces are
// not valid C99; declarations() handles that case itself.
QByteArray stepWriter::elementList(const std::vector<quint64> &elements, const char *type) const
{
    QByteArray text = "{";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i % 8 == 0)
            text += "\n            ";
        else
            text += ' ';
        text += integerLiteral(elements[i], type, true);
        if (i + 1 < elements.size())
            text += ',';
    }
    return text + "}";
}

// Writes the variables a step needs before its call, which for most arguments are none, as
// literals go straight into the call. It also fills m_loads and may add to the sink, so it must
// run exactly once per step and before m_loads is used.
QByteArray stepWriter::declarations(const operationForm &form, const kx4700fp_recordedAction &action)
{
    QByteArray text;
    m_loads.clear();
    for (const parameter &p : form.parameters) {
        const kx4700fp_recordedArgument *argument = action.argument(p.name);
        if (p.kind == role::out) {
            // Starting at zero gives the later check a defined value to compare even when the call
            // stores nothing.
            text += "        " + QByteArray(p.type) + ' ' + p.name + " = 0;\n";
        } else if (p.kind == role::userData) {
            const kx4700fp_recordedArgument *group = action.argument("group");
            const kx4700fp_recordedArgument *line = action.argument("line");
            text += "        static struct interrupt_source source = {" +
                    QByteArray::number(group ? group->value.bits : quint64(0)) + ", " +
                    QByteArray::number(line ? line->value.bits : quint64(0)) + "};\n";
        } else if (p.kind == role::block) {
            const std::vector<quint64> none;
            const std::vector<quint64> &elements = argument ? argument->block : none;
            // C does not allow an array of size zero, so an empty block still gets one element.
            // The true count, zero, is what goes into the checks.
            const QByteArray size = QByteArray::number(quint64(qMax<std::size_t>(elements.size(), 1)));
            // A read needs two arrays: the call fills elements, and expected holds what the
            // recording saw. A write passes the recorded elements directly.
            const QByteArray array = form.reads ? "expected" : "elements";
            const int width = widthOf(p.type);
            if (form.reads)
                text += "        static " + QByteArray(p.type) + " elements[" + size + "];\n";
            // A large block leaves only an empty array in the source. Its contents are fetched at
            // run time by offset and checksum, and a failed load jumps to done before the call is
            // made.
            if (m_sink.takes(elements.size())) {
                m_helpers.insert(helper::loadBlock);
                const quint64 offset = m_sink.add(elements, width);
                text += "        static " + QByteArray(p.type) + ' ' + array + '[' + size + "];\n";
                m_loads += "        if (!load_block(" + array + ", " + QByteArray::number(width) + ", " +
                           QByteArray::number(quint64(elements.size())) + "ul, " + QByteArray::number(offset) + "ul, " +
                           integerLiteral(kx4700fp_cProgramWriter::blockChecksum(elements, width), "ViUInt64", true) +
                           "))\n            goto done;\n";
            } else if (elements.empty()) {
                text += "        static " + QByteArray(p.type) + ' ' + array + "[1];\n";
            } else {
                text += "        static " + QByteArray(p.type) + ' ' + array + '[' + size +
                        "] = " + elementList(elements, p.type) + ";\n";
            }
        }
    }
    return text;
}

// Joins the step's checks into one condition with ||, so they run from left to right and stop at
// the first that returns 0. With --keep-going a difference returns 1, and the remaining checks
// still run.
QByteArray stepWriter::checks(const operationForm &form, const kx4700fp_recordedAction &action)
{
    m_helpers.insert(helper::checkStatus);
    QByteArrayList checks{"check_status(call, " + statusLiteral(action.status) + ", status)"};
    // After an error the driver's results mean nothing.
    for (const parameter &p : form.parameters) {
        // Only statuses below VI_SUCCESS end the loop. A step recorded with a positive status, a
        // warning, still has its results compared.
        if (action.status < VI_SUCCESS)
            break;
        const kx4700fp_recordedArgument *argument = action.argument(p.name);
        if (p.kind == role::out) {
            const int width = widthOf(p.type);
            // The helper noted here and the function name written below must agree: a 16-bit value
            // needs checkU16 for check_u16.
            m_helpers.insert(width == 16 ? helper::checkU16 : width == 64 ? helper::checkU64 : helper::checkU32);
            checks << "check_u" + QByteArray::number(width) + "(call, " +
                          integerLiteral(argument ? argument->value.bits : 0, p.type, true) + ", " + p.name + ")";
        } else if (p.kind == role::block && form.reads) {
            m_helpers.insert(helper::checkBlock);
            // A recorded read without elements gives a count of zero, for which check_block()
            // compares nothing and succeeds.
            const std::size_t size = argument ? argument->block.size() : 0;
            checks << "check_block(call, " + QByteArray::number(widthOf(p.type)) + ", expected, elements, " +
                          QByteArray::number(quint64(size)) + "ul)";
        }
    }
    // With one out value the text reads: if (!check_status(...) || !check_u16(...)) goto done. The
    // jump leads to the clean-up in main(), so nothing opened is left behind.
    return "        if (!" + checks.join(" ||\n            !") + ")\n            goto done;\n";
}

// Monitor reads and interrupts are sorted out first, since neither is a call to make again. Every
// other action is looked up in the table, and one without an entry becomes a comment. A replayed
// call gets its own braces, so names such as call, value and elements can be used again in the
// next step.
QByteArray stepWriter::write(const kx4700fp_recordedAction &action)
{
    if (action.polled)
        return monitorComment(action);
    if (action.operation == "interrupt")
        return interruptWait(action);
    const operationForm &form = formOf(action.operation);
    if (form.parameters.empty())
        return notReplayed(action);
    if (action.operation == "installHandler") {
        // Noted before any wait can be written, so the wait helper, which uses the interrupt
        // counter, never appears without the interrupt helper.
        m_helpers.insert(helper::interrupts);
        m_handlerInstalled = true;
    }
    const QByteArray words = action.words.isEmpty() ? action.operation : commentText(action.words);
    const QByteArray call = callText(form, action);
    QByteArray text = "    /* " + words + " */\n    {\n";
    text += "        static const char call[] = " + kx4700fp_cProgramWriter::stringLiteral(call) + ";\n";
    // The order matters: declarations() collects the loads that the next line appends, and the
    // arrays must be declared before they are loaded.
    text += declarations(form, action);
    text += m_loads;
    // The label keeps the plain common, while the real call needs h->common. Only the first
    // argument can match, because the bracket is part of the pattern; a copy is changed, as the
    // label text is already in use above.
    const QByteArray invocation = QByteArray(call).replace("(common", "(h->common");
    text += "        status = h->" + QByteArray(form.block) + "->" + invocation + ";\n";
    text += checks(form, action);
    return text + "    }\n";
}

// Written into every program, because main() sets the options, reads the difference count and
// prints statuses even when no step makes a call. The status passes through ViUInt32 so that a
// negative one prints as eight hexadecimal digits where long has 64 bits.
const char *const outcomeHelper = R"(/* The run's options and the differences it found. */
static int keep_going;
static int no_check;
static unsigned long differences;

static void print_status(const char *what, ViStatus status)
{
    ViChar text[KX4700_STATUS_TEXT_LEN];
    text[0] = '\0';
    kx4700_error_message(status, text);
    printf("  %s 0x%08lX %s\n", what, (unsigned long)(ViUInt32)status, text);
}

)";

// The checks share one convention: 1 means go on, 0 means jump to done. differ() is also called by
// the value, block and wait helpers, so this text has to come before theirs. With --no-check
// nothing is compared or counted.
const char *const checkStatusHelper = R"(/* A difference is counted; the run goes on only with --keep-going. */
static int differ(void)
{
    ++differences;
    return keep_going;
}

static int check_status(const char *call, ViStatus expected, ViStatus answered)
{
    if (no_check || answered == expected)
        return 1;
    printf("%s: the status differs\n", call);
    print_status("expected", expected);
    print_status("answered", answered);
    return differ();
}

)";

// Values of all widths are compared as 64 bits; the check_u functions written by helpers() widen
// their arguments and pass them on.
const char *const checkValueHelper = R"(static int check_value(const char *call, ViUInt64 expected, ViUInt64 read)
{
    if (no_check || read == expected)
        return 1;
    printf("%s: expected 0x%llX, read 0x%llX\n", call, (unsigned long long)expected, (unsigned long long)read);
    return differ();
}

)";

// The arrays arrive as untyped pointers, so the width has to match their declared element type. It
// is derived from the same type name in declarations() and checks().
const char *const checkBlockHelper = R"(static ViUInt64 element_at(const void *block, int width, unsigned long index)
{
    if (width == 16)
        return ((const ViUInt16 *)block)[index];
    if (width == 32)
        return ((const ViUInt32 *)block)[index];
    return ((const ViUInt64 *)block)[index];
}

/* The first element that differs is shown; the block counts as one difference. */
static int check_block(const char *call, int width, const void *expected, const void *read, unsigned long count)
{
    unsigned long i;
    if (no_check)
        return 1;
    for (i = 0; i < count; ++i) {
        if (element_at(expected, width, i) != element_at(read, width, i)) {
            printf("%s: element %lu: expected 0x%llX, read 0x%llX\n", call, i,
                   (unsigned long long)element_at(expected, width, i), (unsigned long long)element_at(read, width, i));
            return differ();
        }
    }
    return 1;
}

)";

// The file is opened at the first load and stays open until main() closes it. Each load seeks to
// its own offset, so none depends on the one before. The conditions run in order: the buffer and
// the file are tested before use, and the checksum is taken only over bytes that were read in
// full. Elements are put together from the highest byte down: the bytes 34 12 give 0x12, then
// 0x1234. A failure sets cannot_run, so the program ends with status 2 instead of reporting a
// difference.
const char *const loadBlockHelper = R"(/* FNV-1a over the block's bytes as the file holds them. */
static ViUInt64 block_checksum(const unsigned char *bytes, unsigned long size)
{
    ViUInt64 sum = 14695981039346656037ULL;
    unsigned long i;
    for (i = 0; i < size; ++i) {
        sum ^= bytes[i];
        sum *= 1099511628211ULL;
    }
    return sum;
}

static void store_element(void *block, int width, unsigned long index, ViUInt64 value)
{
    if (width == 16)
        ((ViUInt16 *)block)[index] = (ViUInt16)value;
    else if (width == 32)
        ((ViUInt32 *)block)[index] = (ViUInt32)value;
    else
        ((ViUInt64 *)block)[index] = value;
}

/* A block of the block file: count elements of that width, little-endian, at offset. */
static int load_block(void *block, int width, unsigned long count, unsigned long offset, ViUInt64 checksum)
{
    const unsigned long size = count * (unsigned long)(width / 8);
    unsigned char *bytes = (unsigned char *)malloc(size ? size : 1);
    unsigned long i;
    int b;
    int loaded = 0;
    if (!data_file)
        data_file = fopen(data_file_name, "rb");
    if (bytes && data_file && fseek(data_file, (long)offset, SEEK_SET) == 0 &&
        fread(bytes, 1, size, data_file) == size && block_checksum(bytes, size) == checksum) {
        for (i = 0; i < count; ++i) {
            ViUInt64 value = 0;
            for (b = width / 8 - 1; b >= 0; --b)
                value = (value << 8) | bytes[i * (unsigned long)(width / 8) + (unsigned long)b];
            store_element(block, width, i, value);
        }
        loaded = 1;
    } else {
        fprintf(stderr, "%s: the block at offset %lu is missing or damaged\n", data_file_name, offset);
        cannot_run = 1;
    }
    free(bytes);
    return loaded;
}

)";

// The callback runs while the main thread polls the counter, which is why GCC and compatible
// compilers use atomic operations on it. Relaxed order is enough because only the count passes
// between the threads. The source behind user_data is the static one declared in the
// installHandler step.
const char *const interruptHelper = R"(/* Interrupts arrive on a thread of the driver's: each is printed and counted. */
struct interrupt_source {
    int group;
    int line;
};

static unsigned long interrupts;

static void on_interrupt(mbCommon_t *common, void *user_data)
{
    const struct interrupt_source *source = (const struct interrupt_source *)user_data;
    (void)common;
#if defined(__GNUC__)
    __atomic_add_fetch(&interrupts, 1, __ATOMIC_RELAXED);
#else
    ++interrupts;
#endif
    printf("interrupt from line %d of group %d\n", source->line, source->group);
    fflush(stdout);
}

static unsigned long interrupts_arrived(void)
{
#if defined(__GNUC__)
    return __atomic_load_n(&interrupts, __ATOMIC_RELAXED);
#else
    return interrupts;
#endif
}

)";

// Polls up to 2000 times with a pause of at least a millisecond, and ends early once enough
// interrupts have arrived. With --no-check it still waits, so the calls keep their place relative
// to the interrupts, but a shortfall is not reported.
const char *const waitHelper = R"(static void pause_a_millisecond(void)
{
#if defined(_WIN32)
    Sleep(1);
#else
    struct timespec pause = {0, 1000000L};
    nanosleep(&pause, NULL);
#endif
}

/* Interrupts come when the driver delivers them: the recording's are given two seconds. */
static int wait_for_interrupts(unsigned long expected)
{
    int waited;
    for (waited = 0; waited < 2000 && interrupts_arrived() < expected; ++waited)
        pause_a_millisecond();
    if (no_check || interrupts_arrived() >= expected)
        return 1;
    printf("expected %lu interrupts by now, %lu arrived\n", expected, interrupts_arrived());
    return differ();
}

)";

// Puts together the helpers that the steps asked for, so the program has no unused static
// functions for a compiler to warn about. The order is fixed by C's rule that a function is
// declared before it is called: differ() comes before the checks that call it, and the interrupt
// counter before the wait.
QByteArray helpers(const std::set<helper> &used, const kx4700fp_programSource &source)
{
    QByteArray text = outcomeHelper;
    if (used.count(helper::checkStatus))
        text += checkStatusHelper;
    // The three variables must stand before the helper's text, which uses them. main() refers to
    // them only when loadBlock is in the set, the same condition as here.
    if (used.count(helper::loadBlock)) {
        text += "static int cannot_run;\nstatic FILE *data_file;\nstatic const char *data_file_name = " +
                kx4700fp_cProgramWriter::stringLiteral(source.dataFile) + ";\n\n";
        text += loadBlockHelper;
    }
    if (used.count(helper::checkU16) || used.count(helper::checkU32) || used.count(helper::checkU64))
        text += checkValueHelper;
    const std::pair<helper, const char *> valueChecks[] = {
        {helper::checkU16, "16"}, {helper::checkU32, "32"}, {helper::checkU64, "64"}};
    // Writes a typed wrapper for each width in use, for instance check_u16 with two ViUInt16
    // parameters, each calling check_value().
    for (const auto &[kind, width] : valueChecks) {
        if (used.count(kind))
            text += "static int check_u" + QByteArray(width) + "(const char *call, ViUInt" + width +
                    " expected, ViUInt" + width + " read)\n{\n    return check_value(call, expected, read);\n}\n\n";
    }
    if (used.count(helper::checkBlock))
        text += checkBlockHelper;
    if (used.count(helper::interrupts))
        text += interruptHelper;
    if (used.count(helper::waitInterrupts))
        text += waitHelper;
    return text;
}

// Writes the opening comment with the build line, the origin of the recording and the options.
// Every field taken from the source description goes through commentText(), as a stray end of
// comment in a name would spill the rest into the code.
QByteArray firstComment(const kx4700fp_programSource &source, bool withData)
{
    QByteArray name = source.programFile;
    // The program is named after its source file: session.c is built as session. A name without
    // that ending is kept whole.
    if (name.endsWith(".c"))
        name.chop(2);
    const QByteArray file = commentText(QString::fromLatin1(source.programFile));
    const QByteArray program = commentText(QString::fromLatin1(name));
    QByteArray text = "/* Build: cc -std=c99 -o " + program + ' ' + file + " $(pkg-config --cflags --libs kx4700sim)\n";
    text += " *\n * A session with the module " + commentText(QString::fromLatin1(source.descriptor));
    if (!source.recordedBy.isEmpty() || !source.recordedAt.isEmpty())
        text += ",\n * recorded by the " + commentText(source.recordedBy) + " on " + commentText(source.recordedAt);
    text += ".\n * It makes the panel's calls again, in their order, and checks every status and every\n"
            " * value read against what the recording saw.\n *\n"
            " *   ./" +
            program +
            "               ends with status 1 at the first difference, 0 when all matched\n"
            " *   ./" +
            program +
            " --keep-going  goes on after a difference and counts them\n"
            " *   ./" +
            program + " --no-check    only makes the calls\n";
    // Mentioned only when some block went to the file, because main() accepts --data in that case
    // alone.
    if (withData)
        text += " *   ./" + program + " --data FILE   reads the blocks from FILE instead of " +
                commentText(QString::fromLatin1(source.dataFile)) + "\n";
    text += " * Status 2: the module could not be opened";
    if (withData)
        text += " or the block file is missing or damaged";
    text += ".\n *\n"
            " * Offline, on the simulated installation, with a description of the module:\n"
            " *   KX4700_SIM_CONFIG=module.json ./" +
            program +
            "\n"
            " * On the bench, build it against the VISA installation's visa.h and the family's\n"
            " * headers and libraries instead.\n */\n";
    return text;
}

// Wraps the steps in main(): options, opening the module, the steps, then one shared clean-up. The
// steps use h and vi and jump to done, so those names must not change here without changing the
// step writer.
QByteArray mainText(const kx4700fp_programSource &source, const QByteArray &steps, const std::set<helper> &used)
{
    const bool withData = used.count(helper::loadBlock) > 0;
    QByteArray text = "int main(int argc, char *argv[])\n{\n"
                      "    static const char descriptor[] = " +
                      kx4700fp_cProgramWriter::stringLiteral(source.descriptor) + ";\n";
    // Declared and cleared before any jump, so the code after done can tell what was opened.
    text += "    ViSession rm = VI_NULL;\n    ViSession vi = VI_NULL;\n    mbHandle_t *h = NULL;\n"
            "    ViStatus status;\n    int i;\n\n";
    text += "    for (i = 1; i < argc; ++i) {\n"
            "        if (strcmp(argv[i], \"--keep-going\") == 0)\n            keep_going = 1;\n"
            "        else if (strcmp(argv[i], \"--no-check\") == 0)\n            no_check = 1;\n";
    if (withData)
        text += "        else if (strcmp(argv[i], \"--data\") == 0 && i + 1 < argc)\n"
                "            data_file_name = argv[++i];\n";
    text += "        else {\n            fprintf(stderr, \"usage: %s [--keep-going] [--no-check]" +
            QByteArray(withData ? " [--data FILE]" : "") +
            "\\n\", argv[0]);\n            return 2;\n        }\n    }\n\n";
    const QByteArray init = source.driver + "_init";
    const QByteArray close = source.driver + "_close";
    // Until the module is open, a failure returns directly with status 2 and closes by hand what
    // exists: nothing after viOpenDefaultRM, the resource manager after the driver's init. From
    // then on, failures go through done. The handle for the calls comes from the session's user
    // data attribute.
    text += "    /* The module is opened as the panel opens it. */\n"
            "    status = viOpenDefaultRM(&rm);\n"
            "    if (status < VI_SUCCESS) {\n"
            "        printf(\"viOpenDefaultRM failed\\n\");\n"
            "        print_status(\"answered\", status);\n"
            "        return 2;\n    }\n"
            "    status = " +
            init +
            "(descriptor, VI_TRUE, VI_TRUE, &vi);\n"
            "    if (status < VI_SUCCESS) {\n"
            "        printf(\"" +
            init +
            "(\\\"%s\\\") failed\\n\", descriptor);\n"
            "        print_status(\"answered\", status);\n"
            "        viClose(rm);\n"
            "        return 2;\n    }\n"
            "    status = viGetAttribute(vi, VI_ATTR_USER_DATA, (void *)&h);\n"
            "    if (status < VI_SUCCESS || !h) {\n"
            "        printf(\"%s publishes no motherboard handle\\n\", descriptor);\n"
            "        status = VI_ERROR_INV_OBJECT;\n"
            "        goto done;\n    }\n\n";
    text += steps;
    // Reached both by falling through after the last step and by a jump from a failed one, so the
    // module is closed either way.
    text += "\ndone:\n";
    text += "    /* Closes what it opened. */\n";
    // The module's session is closed before the resource manager it was opened through. The
    // interrupt total is printed after both, so it includes interrupts that arrived during
    // closing.
    text += "    if (vi != VI_NULL)\n        " + close + "(vi);\n";
    text += "    viClose(rm);\n";
    if (withData)
        text += "    if (data_file)\n        fclose(data_file);\n";
    if (used.count(helper::interrupts))
        text += "    printf(\"%lu interrupts arrived\\n\", interrupts_arrived());\n";
    // Tested before the differences, so a missing or damaged block file gives status 2 even if
    // differences were counted earlier.
    if (withData)
        text += "    if (cannot_run)\n        return 2;\n";
    text += "    if (!h)\n        return 2;\n";
    text += "    if (differences > 0) {\n"
            "        printf(\"%lu difference%s\\n\", differences, differences == 1 ? \"\" : \"s\");\n"
            "        return 1;\n    }\n";
    text += "    return 0;\n}\n";
    return text;
}

} // namespace

// Produces the C source together with the bytes of its block file. The data is empty when no block
// was large enough to be moved out.
kx4700fp_cProgram kx4700fp_cProgramWriter::program(const std::vector<kx4700fp_recordedAction> &actions,
                                                   const kx4700fp_programSource &source)
{
    blockSink sink(true);
    std::set<helper> used;
    stepWriter writer(sink, used);
    QByteArray steps;
    // All the steps are written before any other part, since only then is the set of helpers
    // complete and the sink filled. The header comment and the includes come first in the source
    // but are composed later.
    for (const kx4700fp_recordedAction &action : actions)
        steps += writer.write(action);
    if (actions.empty())
        steps = "    /* Nothing was recorded. */\n";

    kx4700fp_cProgram program;
    program.source = firstComment(source, used.count(helper::loadBlock) > 0);
    // nanosleep, for the wait for interrupts, is POSIX.
    program.source +=
        "#if !defined(_WIN32)\n#define _POSIX_C_SOURCE 200112L\n#endif\n\n"
        "#include <math.h>\n#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include <time.h>\n"
        "#if defined(_WIN32)\n#include <windows.h>\n#endif\n\n"
        "#include <visa.h>\n#include <" +
        source.driver + ".h>\n\n";
    // Follows the includes, whose types it uses, and comes before main(), whose steps call it.
    program.source += helpers(used, source);
    program.source += mainText(source, steps, used);
    program.data = sink.data();
    return program;
}

// Shows a single action as C text. The sink is told to keep every block in the source, however
// long, because no block file goes with the result. The set of helpers is discarded, so the text
// is not a program by itself.
QByteArray kx4700fp_cProgramWriter::step(const kx4700fp_recordedAction &action)
{
    blockSink sink(false);
    std::set<helper> used;
    return stepWriter(sink, used).write(action);
}

// Gives a quoted C literal that restores the same bytes. It is used for the descriptor, the block
// file's name and the labels of the calls.
QByteArray kx4700fp_cProgramWriter::stringLiteral(const QByteArray &text)
{
    QByteArray literal = "\"";
    char previous = 0;
    for (const char c : text) {
        // Through unsigned char, since a plain char may be signed: the byte 0xE9 becomes \351, not
        // a long escape made from a negative number. A line feed becomes \012.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (c == '?' && previous == '?') {
            // "??" followed by some characters is a trigraph in C99.
            literal += "\\?";
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Three octal digits always: a following digit cannot join the escape.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", unsigned(byte));
            literal += escape;
        } else {
            literal += c;
        }
        // Keeps the input character, not the escaped text, so a run of question marks is split
        // throughout: three of them become ?\?\?.
        previous = c;
    }
    return literal + '"';
}

// Must give the same sum as block_checksum() in the generated program, which works on the file's
// bytes. The elements are therefore taken low byte first and only as wide as they are stored, as
// blockSink::add() writes them. The multiplication wraps at 64 bits on both sides, and an empty
// block gives the starting value.
quint64 kx4700fp_cProgramWriter::blockChecksum(const std::vector<quint64> &elements, int widthBits)
{
    quint64 sum = 14695981039346656037ULL;
    for (const quint64 element : elements) {
        for (int byte = 0; byte < widthBits / 8; ++byte) {
            sum ^= (element >> (8 * byte)) & 0xFF;
            sum *= 1099511628211ULL;
        }
    }
    return sum;
}

/*
 * Builds the text of one traced call and posts it as an entry. The constructor writes thread,
 * operation and opening bracket, arguments() adds the arguments and the values read back, and
 * status() or returned() adds the outcome. Each step appends to the same text, so the order of
 * calls is the order on the line. callEnded() belongs before the formatting, and post() comes last
 * because it moves the text away.
 */
#include "core/kx4700fp_traceRecorder.h"

#include "kx4700.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// The attributes the panel reads; others show their number only.
const char *attributeName(ViAttr id)
{
    switch (id) {
    case VI_ATTR_INTF_TYPE:
        return "VI_ATTR_INTF_TYPE";
    case VI_ATTR_SLOT:
        return "VI_ATTR_SLOT";
    case VI_ATTR_VXI_LA:
        return "VI_ATTR_VXI_LA";
    case VI_ATTR_TCPIP_ADDR:
        return "VI_ATTR_TCPIP_ADDR";
    case VI_ATTR_TCPIP_HOSTNAME:
        return "VI_ATTR_TCPIP_HOSTNAME";
    case VI_ATTR_TCPIP_DEVICE_NAME:
        return "VI_ATTR_TCPIP_DEVICE_NAME";
    case VI_ATTR_USER_DATA:
        return "VI_ATTR_USER_DATA";
    default:
        // Null tells appendAttribute() to show the number alone.
        return nullptr;
    }
}

} // namespace

// The system clock says when the call began; the steady clock measures its length, so setting the
// system time during a call does not distort the duration.
kx4700fp_traceRecorder::kx4700fp_traceRecorder(const char *signature, bool polled)
    : m_startTime(std::chrono::system_clock::now()), m_start(std::chrono::steady_clock::now()), m_polled(polled)
{
    const kx4700fp_callSignature &names = kx4700fp_callSignature::of(signature);
    // Only a pointer is kept, so the signature object that of() refers to must outlive this
    // recorder.
    m_formats = &names.arguments;
    m_text.reserve(256);
    m_text += kx4700fp_trace::threadName();
    m_text += ' ';
    m_text += names.operation;
    m_text += '(';
}

void kx4700fp_traceRecorder::callEnded()
{
    m_duration = std::chrono::steady_clock::now() - m_start;
}

const kx4700fp_traceRecorder::argumentFormat &kx4700fp_traceRecorder::nextFormat()
{
    // A signature naming fewer arguments than the call passes shows the rest by position.
    static const argumentFormat unnamed{QByteArrayLiteral("arg")};
    // The index is read before the step, so m_next is 1 after the first argument; argument()
    // relies on that when it puts a comma only where m_next is above 1.
    const std::size_t index = m_next++;
    return index < m_formats->size() ? (*m_formats)[index] : unnamed;
}

void kx4700fp_traceRecorder::status(ViStatus status)
{
    char number[24];
    m_text.append(number, std::snprintf(number, sizeof number, " status=0x%08X", static_cast<unsigned>(status)));
    if (status == VI_SUCCESS)
        return;
    // The common library's own text, as the panel's message boxes show it.
    char text[KX4700_STATUS_TEXT_LEN] = {};
    // Called directly, not through kx4700fp_tracedCall() as in driverStatusText(), so that
    // formatting a line does not start another traced call.
    kx4700_error_message(status, text);
    m_text += ' ';
    appendText(text, int(sizeof text));
}

void kx4700fp_traceRecorder::returned(const void *pointer)
{
    m_text += " -> ";
    appendAddress(reinterpret_cast<std::uintptr_t>(pointer));
}

void kx4700fp_traceRecorder::post()
{
    kx4700fp_traceEntry entry;
    entry.started = m_startTime;
    entry.took = m_duration;
    entry.body = std::move(m_text);
    entry.polled = m_polled;
    kx4700fp_trace::post(std::move(entry));
}

void kx4700fp_traceRecorder::appendSigned(qint64 value, bool hex, int bytes)
{
    if (!hex) {
        char text[24];
        m_text.append(text, std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value)));
        return;
    }
    // Widening to 64 bits repeats the sign bit, so -1 from a 2-byte argument would show sixteen F
    // digits; the mask for 16 bits leaves 0xFFFF.
    appendUnsigned(quint64(value) & kx4700::widthMask(int(8 * bytes)), true);
}

void kx4700fp_traceRecorder::appendUnsigned(quint64 value, bool hex)
{
    // Room enough for the largest value: 20 decimal digits, or "0x" and 16 hex digits, plus the
    // NUL.
    char text[24];
    m_text.append(text,
                  std::snprintf(text, sizeof text, hex ? "0x%llX" : "%llu", static_cast<unsigned long long>(value)));
}

void kx4700fp_traceRecorder::appendReal(double value)
{
    char text[32];
    // Ten significant digits are kept, so one third shows as 0.3333333333.
    m_text.append(text, std::snprintf(text, sizeof text, "%.10g", value));
}

void kx4700fp_traceRecorder::appendText(const char *text, int size)
{
    // A null pointer shows as 0x0 without quotes, which keeps it apart from an empty text, shown
    // as "".
    if (!text) {
        appendAddress(0);
        return;
    }
    const int length = size < 0 ? int(qstrlen(text)) : int(qstrnlen(text, uint(size)));
    m_text += '"';
    // Escaping keeps the entry on one line and the closing quote unambiguous: a line feed becomes
    // \n and byte 7 becomes \x07. The cast to unsigned char keeps bytes from 0x80 up out of the
    // control range where char is signed, so they pass through unchanged.
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '"' || c == '\\') {
            m_text += '\\';
            m_text += c;
        } else if (c == '\n') {
            m_text += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            m_text += "\\x" + QByteArray::number(int(static_cast<unsigned char>(c)), 16).rightJustified(2, '0');
        } else {
            m_text += c;
        }
    }
    m_text += '"';
}

void kx4700fp_traceRecorder::appendAddress(std::uintptr_t address)
{
    appendUnsigned(quint64(address), true);
}

void kx4700fp_traceRecorder::appendAttribute(ViAttr id)
{
    if (const char *name = attributeName(id)) {
        m_text += name;
        m_text += '(';
    }
    // A known id reads as its name with the number in brackets, an unknown one as the bare number.
    appendUnsigned(quint32(id), true);
    if (attributeName(id))
        m_text += ')';
}

#ifndef KX4700FP_TRACERECORDER_H
#define KX4700FP_TRACERECORDER_H

#include "core/kx4700fp_callSignature.h"
#include "core/kx4700fp_trace.h"
#include "visa.h"

#include <chrono>
#include <cstdint>
#include <type_traits>
#include <vector>

// Builds the trace line of one call. The signature names the operation and its
// arguments in order (see kx4700fp_callSignature); an out pointer's value is
// shown after the call, an attribute id by its name and number. Used only
// while the trace is on.
class kx4700fp_traceRecorder
{
public:
    kx4700fp_traceRecorder(const char *signature, bool polled);

    // Takes the end time; everything after is formatting.
    void callEnded();

    template <typename... Arguments> void arguments(const Arguments &...values)
    {
        m_next = 0;
        (argument(values), ...);
        m_text += ')';
        m_next = 0;
        [[maybe_unused]] bool first = true;
        (result(values, first), ...);
    }

    void status(ViStatus status);
    void returned(const void *pointer);
    void post();

private:
    using argumentFormat = kx4700fp_callSignature::argument;
    const argumentFormat &nextFormat();

    template <typename T> void argument(const T &value)
    {
        const argumentFormat &format = nextFormat();
        if (m_next > 1)
            m_text += ", ";
        m_text += format.name;
        m_text += '=';
        // What an out pointer holds is shown after the call; here only where it points.
        if constexpr (std::is_pointer_v<T>) {
            if (format.out) {
                appendAddress(reinterpret_cast<std::uintptr_t>(value));
                return;
            }
        }
        if constexpr (std::is_integral_v<T>) {
            if (format.attribute) {
                appendAttribute(ViAttr(value));
                return;
            }
        }
        appendValue(value, format.hex);
    }

    template <typename T> void result(const T &value, bool &first)
    {
        const argumentFormat &format = nextFormat();
        if constexpr (std::is_pointer_v<T>) {
            if (!format.out)
                return;
            m_text += first ? " -> " : " ";
            first = false;
            m_text += format.name;
            m_text += '=';
            appendPointee(value, format);
        }
    }

    template <typename T> void appendValue(const T &value, bool hex)
    {
        if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            appendSigned(qint64(value), hex, int(sizeof(T)));
        else if constexpr (std::is_integral_v<T>)
            appendUnsigned(quint64(value), hex);
        else if constexpr (std::is_floating_point_v<T>)
            appendReal(double(value));
        else if constexpr (std::is_same_v<T, const char *> || std::is_same_v<T, char *>)
            appendText(value, -1);
        else if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T>)
            appendAddress(reinterpret_cast<std::uintptr_t>(value));
        else
            m_text += '?';
    }

    template <typename T> void appendPointee(T pointer, const argumentFormat &format)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (!pointer)
            appendAddress(0);
        else if constexpr (std::is_same_v<Pointee, char>)
            appendText(pointer, format.textSize);
        else if constexpr (std::is_arithmetic_v<Pointee> || std::is_pointer_v<Pointee>)
            appendValue(*pointer, format.hex);
        else
            appendAddress(reinterpret_cast<std::uintptr_t>(pointer));
    }

    // In hex a negative value shows its two's complement in the type's width, as a status does.
    void appendSigned(qint64 value, bool hex, int bytes);
    void appendUnsigned(quint64 value, bool hex);
    void appendReal(double value);
    // size < 0: NUL-terminated; otherwise read at most size characters.
    void appendText(const char *text, int size);
    void appendAddress(std::uintptr_t address);
    void appendAttribute(ViAttr id);

    std::chrono::system_clock::time_point m_startTime;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::duration m_duration{};
    bool m_polled;
    QByteArray m_text;
    const std::vector<argumentFormat> *m_formats;
    std::size_t m_next = 0;
};

#endif

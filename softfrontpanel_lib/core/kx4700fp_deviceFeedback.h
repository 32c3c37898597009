#ifndef KX4700FP_DEVICEFEEDBACK_H
#define KX4700FP_DEVICEFEEDBACK_H

#include "visa.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <initializer_list>
#include <type_traits>

// One argument of a device call as the feedback words need it: a number (an
// output argument read after the call) or nothing the words can show.
struct kx4700fp_feedbackValue {
    enum class Kind { none, integer, real };
    Kind kind = Kind::none;
    // Unsigned arguments zero-extended, signed ones sign-extended, so hexadecimal
    // shows an unsigned register value as it is and decimal a signed one.
    quint64 bits = 0;
    bool isSigned = false;
    double real = 0.0;

    template <typename T> static kx4700fp_feedbackValue of(T argument)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_integral_v<T>) {
            return integer(argument);
        } else if constexpr (std::is_floating_point_v<T>) {
            kx4700fp_feedbackValue value;
            value.kind = Kind::real;
            value.real = double(argument);
            return value;
        } else if constexpr (std::is_pointer_v<T> && std::is_integral_v<Pointee> && !std::is_same_v<Pointee, char>) {
            return argument ? integer(*argument) : kx4700fp_feedbackValue{};
        } else {
            static_cast<void>(argument);
            return {};
        }
    }

private:
    template <typename T> static kx4700fp_feedbackValue integer(T argument)
    {
        kx4700fp_feedbackValue value;
        value.kind = Kind::integer;
        if constexpr (std::is_signed_v<T>)
            value.bits = quint64(qint64(argument));
        else
            value.bits = quint64(argument);
        value.isSigned = std::is_signed_v<T>;
        return value;
    }
};

// The words the status line shows for the outcome of a device action ("Wrote
// 0xBEEF to register 0x10 of card 3"). They are made on the one path every
// device call takes, from the call's signature text and its arguments, and
// announced by a signal that the window receives queued: a call from a worker
// thread reaches the status line on the window's thread, and no panel slot
// writes the status line itself. Calls without words (attribute reads, the
// monitor's polled reads) announce nothing. Off until someone listens.
class kx4700fp_deviceFeedback : public QObject
{
    Q_OBJECT
public:
    static kx4700fp_deviceFeedback *instance();
    static bool listening() { return s_listeners.load(std::memory_order_relaxed) > 0; }
    // Counted: each listen() is matched by one stopListening().
    static void listen();
    static void stopListening();

    // The words for one finished call; empty for a call that has none.
    static QString describe(const char *signature, ViStatus status,
                            std::initializer_list<kx4700fp_feedbackValue> arguments);
    static void post(const char *signature, ViStatus status, std::initializer_list<kx4700fp_feedbackValue> arguments);

    // A reference voltage as the reference list shows it.
    static QString referenceText(double volts);

signals:
    // failed: the call answered an error (a negative status).
    void actionReported(const QString &text, bool failed);

private:
    kx4700fp_deviceFeedback() = default;
    static std::atomic<int> s_listeners;
};

#endif

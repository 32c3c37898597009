#ifndef KX4700FP_FEEDBACKVALUE_H
#define KX4700FP_FEEDBACKVALUE_H

#include <QtGlobal>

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

#endif

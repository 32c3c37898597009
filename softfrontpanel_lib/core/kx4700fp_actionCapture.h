#ifndef KX4700FP_ACTIONCAPTURE_H
#define KX4700FP_ACTIONCAPTURE_H

#include "core/kx4700fp_callSignature.h"
#include "core/kx4700fp_deviceFeedback.h"
#include "core/kx4700fp_recordedAction.h"
#include "kx4700.h"

#include <algorithm>
#include <type_traits>

// Takes a finished device call down as a recorded action: each argument by the
// name its signature gives it, outputs with the values the call returned, an
// element block (an input pointer to numbers, "elements") with as many elements
// as the call's "count" says. Made only while someone records or listens.
class kx4700fp_actionCapture
{
public:
    template <bool polled, typename... Arguments>
    static kx4700fp_recordedAction of(const char *signature, ViStatus status, Arguments... arguments)
    {
        const kx4700fp_callSignature &parsed = kx4700fp_callSignature::of(signature);
        kx4700fp_recordedAction action;
        action.operation = parsed.operation;
        action.status = status;
        action.polled = polled;
        action.words = kx4700fp_deviceFeedback::describe(signature, status, {kx4700fp_feedbackValue::of(arguments)...});
        std::size_t index = 0;
        (add(action, parsed, index++, arguments), ...);
        return action;
    }

private:
    template <typename T>
    static void add(kx4700fp_recordedAction &action, const kx4700fp_callSignature &parsed, std::size_t index, T value)
    {
        kx4700fp_recordedArgument argument;
        if (index < parsed.arguments.size()) {
            argument.name = parsed.arguments[index].name;
            argument.out = parsed.arguments[index].out;
        }
        argument.value = kx4700fp_feedbackValue::of(value);
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_pointer_v<T> && std::is_integral_v<Pointee> && !std::is_same_v<Pointee, char>) {
            if (!argument.out) {
                argument.value = {};
                copyBlock(argument, value, countOf(action));
            }
        }
        action.arguments.push_back(std::move(argument));
    }

    // A larger count is refused by the driver, and no buffer holds more.
    static quint32 countOf(const kx4700fp_recordedAction &action)
    {
        const kx4700fp_recordedArgument *count = action.argument("count");
        return count ? quint32(std::min<quint64>(count->value.bits, kx4700::fifoMaxCount)) : 0;
    }

    template <typename Element>
    static void copyBlock(kx4700fp_recordedArgument &argument, const Element *elements, quint32 count)
    {
        if (!elements)
            return;
        using Unsigned = std::make_unsigned_t<std::remove_cv_t<Element>>;
        argument.block.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            argument.block.push_back(quint64(Unsigned(elements[i])));
    }
};

#endif

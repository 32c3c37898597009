#ifndef KX4700FP_DEVICECALL_H
#define KX4700FP_DEVICECALL_H

#include "core/kx4700fp_actionCapture.h"
#include "core/kx4700fp_deviceFeedback.h"
#include "core/kx4700fp_messages.h"
#include "core/kx4700fp_sessionRecorder.h"
#include "core/kx4700fp_trace.h"
#include "core/kx4700fp_traceRecorder.h"

#include <type_traits>

// The one path through which the panel calls a device, VISA or common-library
// operation. kx4700fp_tracedCall makes the call and, while the trace is on,
// writes its line (see kx4700fp_traceRecorder for the signature text);
// kx4700fp_deviceCall also reports a non-zero status by the status rule and
// hands the status back so the caller carries on as it must. Demo-mode and
// missing-block checks stay with the callers. While the window listens, the
// outcome of each action is also put into words for its status line (polled
// reads only when they do not succeed), before the report, so the line says what failed while the
// report's question is on show. While a session is recorded, each action is
// also taken down with its arguments and results (kx4700fp_sessionRecorder).

template <bool polled, typename Operation, typename... Arguments>
auto kx4700fp_recordedCall(const char *signature, Operation operation, Arguments... arguments)
{
    using Result = decltype(operation(arguments...));
    kx4700fp_traceRecorder recorder(signature, polled);
    if constexpr (std::is_void_v<Result>) {
        operation(arguments...);
        recorder.callEnded();
        recorder.arguments(arguments...);
        recorder.post();
    } else {
        const Result result = operation(arguments...);
        recorder.callEnded();
        recorder.arguments(arguments...);
        if constexpr (std::is_pointer_v<Result>)
            recorder.returned(result);
        else
            recorder.status(result);
        recorder.post();
        return result;
    }
}

template <bool polled = false, typename Operation, typename... Arguments>
auto kx4700fp_tracedCall(const char *signature, Operation operation, Arguments... arguments)
{
    if (Q_LIKELY(!kx4700fp_trace::enabled()))
        return operation(arguments...);
    return kx4700fp_recordedCall<polled>(signature, operation, arguments...);
}

template <bool polled = false, typename Operation, typename... Arguments>
ViStatus kx4700fp_deviceCall(const char *signature, Operation operation, Arguments... arguments)
{
    const std::size_t startedAt =
        Q_UNLIKELY(kx4700fp_sessionRecorder::recording()) ? kx4700fp_sessionRecorder::position() : ~std::size_t(0);
    const ViStatus status = kx4700fp_tracedCall<polled>(signature, operation, arguments...);
    // A repeated read that fails stops its monitor with a question, so it is told like any failure.
    const bool told = (!polled || status != VI_SUCCESS) && kx4700fp_deviceFeedback::listening();
    const bool recorded = kx4700fp_sessionRecorder::recording();
    if (Q_UNLIKELY(told || recorded)) {
        kx4700fp_recordedAction action = kx4700fp_actionCapture::of<polled>(signature, status, arguments...);
        if (told)
            kx4700fp_deviceFeedback::post(action);
        if (recorded)
            kx4700fp_sessionRecorder::append(std::move(action), startedAt);
    }
    reportDriverStatus(status);
    return status;
}

// viGetAttribute with the attribute's type known, so the trace can show the value read.
template <typename State> ViStatus kx4700fp_getAttribute(ViObject object, ViAttr attribute, State *state)
{
    constexpr bool small = std::is_integral_v<State> && sizeof(State) <= 2;
    return kx4700fp_tracedCall(small ? "viGetAttribute(vi:x, attribute:attr, >attrState)"
                                     : "viGetAttribute(vi:x, attribute:attr, >attrState:x)",
                               viGetAttribute, object, attribute, state);
}

// A text attribute, read into a buffer of known size.
template <std::size_t size> ViStatus kx4700fp_getTextAttribute(ViObject object, ViAttr attribute, ViChar (&text)[size])
{
    static_assert(size == 256 || size == 1024, "name the buffer's size in the signature");
    return kx4700fp_tracedCall(size == 256 ? "viGetAttribute(vi:x, attribute:attr, >attrState:256)"
                                           : "viGetAttribute(vi:x, attribute:attr, >attrState:1024)",
                               viGetAttribute, object, attribute, static_cast<ViChar *>(text));
}

#endif

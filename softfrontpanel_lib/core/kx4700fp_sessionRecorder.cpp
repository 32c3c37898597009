/*
 * Collects recorded actions in one vector that a mutex guards. A caller takes position() as its
 * call starts and passes it to append() after the call, while noteInterrupt() may add entries in
 * between. start() and stop() change the flag under the same mutex, so the check inside append()
 * decides what is kept; recording() reads the flag without the lock.
 */
#include "core/kx4700fp_sessionRecorder.h"

#include <mutex>
#include <utility>

std::atomic<bool> kx4700fp_sessionRecorder::s_recording{false};

namespace {

std::mutex actionsMutex;
std::vector<kx4700fp_recordedAction> actions;

// Two polled calls of one monitor: the same operation on the same inputs.
bool sameMonitor(const kx4700fp_recordedAction &earlier, const kx4700fp_recordedAction &later)
{
    if (!earlier.polled || !later.polled || earlier.operation != later.operation ||
        earlier.arguments.size() != later.arguments.size())
        return false;
    for (std::size_t i = 0; i < earlier.arguments.size(); ++i) {
        const kx4700fp_recordedArgument &a = earlier.arguments[i];
        const kx4700fp_recordedArgument &b = later.arguments[i];
        // Only inputs are compared, in kind and bits. Outputs are the readings and may differ from
        // one poll to the next.
        if (!a.out && (a.value.kind != b.value.kind || a.value.bits != b.value.bits))
            return false;
    }
    return true;
}

} // namespace

void kx4700fp_sessionRecorder::start()
{
    std::lock_guard<std::mutex> lock(actionsMutex);
    actions.clear();
    s_recording.store(true, std::memory_order_relaxed);
}

std::vector<kx4700fp_recordedAction> kx4700fp_sessionRecorder::stop()
{
    std::lock_guard<std::mutex> lock(actionsMutex);
    s_recording.store(false, std::memory_order_relaxed);
    std::vector<kx4700fp_recordedAction> recorded;
    // The swap hands the entries over without copying and leaves the shared vector empty.
    recorded.swap(actions);
    return recorded;
}

std::size_t kx4700fp_sessionRecorder::position()
{
    std::lock_guard<std::mutex> lock(actionsMutex);
    return actions.size();
}

// With startedAt 3 and two interrupts noted during the call, the vector holds 5 entries; the call
// goes in at index 3 and the interrupts move to 4 and 5. The default startedAt is the largest
// size_t, so such an action goes to the end.
void kx4700fp_sessionRecorder::append(kx4700fp_recordedAction action, std::size_t startedAt)
{
    std::lock_guard<std::mutex> lock(actionsMutex);
    // A call that ended after stop() belongs to no recording.
    if (!s_recording.load(std::memory_order_relaxed))
        return;
    // Only the last entry can be folded into, so an interrupt in between starts a new entry. The
    // newer action replaces the older one and takes over its count plus one.
    if (!actions.empty() && sameMonitor(actions.back(), action)) {
        action.repeats = actions.back().repeats + 1;
        actions.back() = std::move(action);
        return;
    }
    // What arrived while the call ran (interrupts only: calls are made one at a time) follows it.
    if (startedAt < actions.size())
        actions.insert(actions.begin() + std::ptrdiff_t(startedAt), std::move(action));
    else
        actions.push_back(std::move(action));
}

void kx4700fp_sessionRecorder::noteInterrupt(int group, int line)
{
    kx4700fp_recordedAction interrupt;
    interrupt.operation = QByteArrayLiteral("interrupt");
    for (const auto &[name, number] : {std::pair{"group", group}, std::pair{"line", line}}) {
        kx4700fp_recordedArgument argument;
        argument.name = name;
        argument.value = kx4700fp_feedbackValue::of(number);
        interrupt.arguments.push_back(argument);
    }
    interrupt.words = QStringLiteral("Interrupt from line %1 of group %2").arg(line).arg(group);
    // append() checks the flag, so an interrupt noted while recording is off is dropped there.
    append(std::move(interrupt));
}

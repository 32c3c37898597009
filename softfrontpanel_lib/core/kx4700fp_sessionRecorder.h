#ifndef KX4700FP_SESSIONRECORDER_H
#define KX4700FP_SESSIONRECORDER_H

#include "core/kx4700fp_recordedAction.h"

#include <atomic>
#include <vector>

// The device actions of a session while it is recorded, in the order the calls
// ended, from any thread. Polled calls that follow each other (a running
// monitor) are kept as one, with the last reading and their count. Off until
// started; while off, a call pays one relaxed load of a flag.
class kx4700fp_sessionRecorder
{
public:
    static bool recording() { return s_recording.load(std::memory_order_relaxed); }
    // Starts afresh: what an earlier recording left is dropped.
    static void start();
    // Ends the recording and hands over its actions.
    static std::vector<kx4700fp_recordedAction> stop();
    // How many entries the recording holds so far: taken as a call starts, so
    // that an interrupt the call raises, which the driver may deliver before the
    // call returns, is kept after the call.
    static std::size_t position();
    static void append(kx4700fp_recordedAction action, std::size_t startedAt = ~std::size_t(0));
    // An interrupt the driver delivered (on its own thread), kept in its place
    // among the actions as an "interrupt" of that group and line.
    static void noteInterrupt(int group, int line);

private:
    static std::atomic<bool> s_recording;
};

#endif

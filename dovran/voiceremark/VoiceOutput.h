#pragma once

#include <functional>
#include <memory>

class QIODevice;

namespace Orlune {

// One sound output of 16-bit signed little-endian PCM at a fixed rate and channel count, made by
// the voice output plug-in (VoiceOutputFactory). Everything runs on the GUI thread.
class VoiceOutput
{
public:
    enum class State { Playing, Idle, Stopped };
    // Told of every state change: Idle once the source ran dry, Stopped after stop() or when the
    // output could not play at all (then failed() is true).
    using StateListener = std::function<void(State)>;

    virtual ~VoiceOutput() = default;

    // Plays the source's bytes from its current position; the source must outlive the output's
    // playing (stop() or dispose() ends it).
    virtual void start(QIODevice *source) = 0;
    virtual void stop() = 0;
    // True when the output reported an error (no device, a refused format, a broken source).
    virtual bool failed() const = 0;
    // False when the system has no sound output device: start() would play into nothing and
    // report no state change.
    virtual bool hasDevice() const = 0;
    // Stops without telling the listener and deletes the output once control is back in the
    // event loop, so that it may be called from inside the listener.
    virtual void dispose() = 0;
};

// Deletes a voice output through dispose().
struct VoiceOutputDisposer
{
    void operator()(VoiceOutput *output) const { output->dispose(); }
};
using VoiceOutputPtr = std::unique_ptr<VoiceOutput, VoiceOutputDisposer>;

} // namespace Orlune

#pragma once

#include "dovran/voiceremark/VoiceOutput.h"

#include <QtPlugin>

namespace Orlune {

// The interface of the voice output plug-in ("voiceoutput" folder of the plug-ins folder). The
// sound system and its libraries live in the plug-in alone, so that they load on the first play
// instead of at every start.
class VoiceOutputFactory
{
public:
    virtual ~VoiceOutputFactory() = default;
    // A new output on the default device for 16-bit PCM of sampleRate (Hz) and channels; the
    // listener is called on the GUI thread for every state change.
    virtual VoiceOutputPtr createOutput(int sampleRate, int channels, VoiceOutput::StateListener listener) = 0;
};

// The factory of the plug-in, loaded on the first call and kept for the process; null (with a
// warning in the log) when the plug-in is missing or cannot be loaded. GUI thread only.
VoiceOutputFactory *voiceOutputFactory();

} // namespace Orlune

#define Orlune_VoiceOutputFactory_iid "com.brenholt.Keldra.VoiceOutputFactory/1.0"
Q_DECLARE_INTERFACE(Orlune::VoiceOutputFactory, Orlune_VoiceOutputFactory_iid)

/*
 * Creates a QtVoiceOutput for the given rate and channel count and hands it over in a
 * VoiceOutputPtr.
 */
#include "dovran/voiceremark/voiceoutput/QtVoiceOutputPlugin.h"

#include "dovran/voiceremark/voiceoutput/QtVoiceOutput.h"

namespace Orlune {

VoiceOutputPtr QtVoiceOutputPlugin::createOutput(int sampleRate, int channels, VoiceOutput::StateListener listener)
{
    return VoiceOutputPtr(new QtVoiceOutput(sampleRate, channels, std::move(listener)));
}

} // namespace Orlune

#pragma once

#include "dovran/voiceremark/VoiceOutputFactory.h"

#include <QObject>

namespace Orlune {

// The voice output plug-in: hands out outputs on Qt Multimedia, which only this plug-in links.
class QtVoiceOutputPlugin : public QObject, public VoiceOutputFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID Orlune_VoiceOutputFactory_iid)
    Q_INTERFACES(Orlune::VoiceOutputFactory)

public:
    VoiceOutputPtr createOutput(int sampleRate, int channels, VoiceOutput::StateListener listener) override;
};

} // namespace Orlune

/*
 * Declares a voice output that owns one QAudioOutput as its QObject child and passes that output's
 * states on to a listener.
 */
#pragma once

#include "dovran/voiceremark/VoiceOutput.h"

#include <QAudio>
#include <QObject>

class QAudioOutput;

namespace Orlune {

// A voice output on Qt Multimedia's default audio device.
class QtVoiceOutput : public QObject, public VoiceOutput
{
    Q_OBJECT
public:
    QtVoiceOutput(int sampleRate, int channels, StateListener listener);
    ~QtVoiceOutput() override;

    void start(QIODevice *source) override;
    void stop() override;
    bool failed() const override;
    bool hasDevice() const override { return m_hasDevice; }
    void dispose() override;

private:
    void onStateChanged(QAudio::State state);

    QAudioOutput *m_output = nullptr;
    StateListener m_listener;
    // Settled once in the constructor; a device plugged in later does not change it.
    bool m_hasDevice = false;
};

} // namespace Orlune

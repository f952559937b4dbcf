/*
 * Plays signed 16-bit little-endian PCM from a QIODevice through one QAudioOutput and turns that
 * output's state changes into the listener's Idle, Stopped and Playing. Format and device are
 * settled in the constructor; start, stop and failed then act on that one output.
 */
#include "dovran/voiceremark/voiceoutput/QtVoiceOutput.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>

namespace Orlune {

QtVoiceOutput::QtVoiceOutput(int sampleRate, int channels, StateListener listener)
    : m_listener(std::move(listener))
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    m_hasDevice = !device.isNull();
    m_output = new QAudioOutput(device, format, this);
    connect(m_output, &QAudioOutput::stateChanged, this, &QtVoiceOutput::onStateChanged);
}

QtVoiceOutput::~QtVoiceOutput()
{
    m_output->disconnect(this);
    m_output->stop();
}

void QtVoiceOutput::start(QIODevice *source)
{
    m_output->start(source);
}

void QtVoiceOutput::stop()
{
    m_output->stop();
}

bool QtVoiceOutput::failed() const
{
    return m_output->error() != QAudio::NoError;
}

void QtVoiceOutput::dispose()
{
    // Disconnected before stop(), so that the state change stop() causes no longer reaches the
    // listener.
    m_output->disconnect(this);
    m_output->stop();
    deleteLater();
}

void QtVoiceOutput::onStateChanged(QAudio::State state)
{
    switch (state) {
    case QAudio::IdleState:
        m_listener(State::Idle);
        break;
    case QAudio::StoppedState:
        m_listener(State::Stopped);
        break;
    // Whatever is neither idle nor stopped, a suspended output included, counts as Playing.
    default:
        m_listener(State::Playing);
        break;
    }
}

} // namespace Orlune

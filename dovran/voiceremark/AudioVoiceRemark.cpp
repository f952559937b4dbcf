#include "dovran/voiceremark/AudioVoiceRemark.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/voiceremark/VoiceOutputFactory.h"
#include "dovran/voiceremark/VoiceRemarkConverter.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/Controls.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QThread>
#include <QTimerEvent>
#include <QVBoxLayout>

// The play icon lives in this library's own resource file, which the linker would drop unless
// something names it; Q_INIT_RESOURCE declares a global function, so this stays outside our namespace.
static void registerVoiceRemarkResources()
{
    Q_INIT_RESOURCE(voice_remark);
}

namespace Orlune {
namespace {

constexpr int kTickMs = 1000;
const char kCounterFormat[] = "mm:ss";
const char kPlayIcon[] = ":/Editor/Button/Images/Button/common_audio.svg";

} // namespace

// What a decode thread shares with the player: the picture, the remark's bytes, the stop asked
// for and the outcome, which the player reads once the thread has finished.
struct AudioVoiceRemark::Decoding
{
    QString pictureId;
    std::vector<std::uint8_t> aac;
    std::atomic<bool> cancelled{false};
    VoiceRemarkConverter::Outcome outcome = VoiceRemarkConverter::Cancelled;
};

AudioVoiceRemark::AudioVoiceRemark(QWidget *parent) : QWidget(parent)
{
    registerVoiceRemarkResources();
    buildForm();
    connect(m_playButton, &QAbstractButton::clicked, this, &AudioVoiceRemark::onPlayBtnClicked);
}

AudioVoiceRemark::~AudioVoiceRemark()
{
    // The output reads the WAV file member: it stops before the member goes.
    m_audioOutput.reset();
    m_wavFile.close();
    endDecoding();
    if (!m_decodedPictureId.isEmpty())
        VoiceRemarkConverter(m_decodedPictureId).remove();
}

void AudioVoiceRemark::endDecoding()
{
    if (!m_decoder)
        return;
    m_decoding->cancelled = true;
    m_decoder->wait();
    delete m_decoder;
    m_decoder = nullptr;
}

void AudioVoiceRemark::buildForm()
{
    setMouseTracking(true);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(6);
    m_widget = new QWidget(this);
    m_widget->setObjectName(QStringLiteral("widget"));
    m_widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_widget->setMaximumSize(142, 32);
    m_horizontalLayout = new QHBoxLayout(m_widget);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(6);
    m_horizontalLayout->setContentsMargins(8, 3, 8, 5);

    m_playButton = new Zorvik::CToolPushButton(m_widget);
    m_playButton->setObjectName(QStringLiteral("VoiceRemarkToolButton"));
    m_playButton->setCheckable(true);
    m_playButton->setFixedSize(24, 24);
    m_playButton->setIconSize(QSize(24, 24));
    QIcon icon;
    icon.addFile(QString::fromLatin1(kPlayIcon), QSize(24, 24), QIcon::Normal);
    icon.addFile(QString::fromLatin1(kPlayIcon), QSize(24, 24), QIcon::Selected);
    m_playButton->setIcon(icon);
    m_horizontalLayout->addWidget(m_playButton);

    m_counter = new QLineEdit(m_widget);
    m_counter->setObjectName(QStringLiteral("TextRemarkEdit"));
    m_counter->setReadOnly(true);
    m_counter->setFixedSize(58, 20);
    m_counter->setText(QStringLiteral("00:00"));
    m_horizontalLayout->addWidget(m_counter);

    m_verticalLayout->addWidget(m_widget);
}

void AudioVoiceRemark::setPictureId(const QString &id)
{
    m_previousPictureId = m_pictureId;
    m_pictureId = id;
}

void AudioVoiceRemark::onPlayBtnClicked()
{
    // While a remark is decoded the button stays as the person set it: the play follows the
    // decode only when it is still checked then.
    if (m_decoder)
        return;
    if (m_playButton->isChecked())
        startPlayback();
    else
        stopPlayback();
}

void AudioVoiceRemark::onStateChanged(VoiceOutput::State state)
{
    if (state == VoiceOutput::State::Idle) {
        stopPlayback();
    } else if (state == VoiceOutput::State::Stopped) {
        // An output that could not play at all (no device, a refused format) stops with an
        // error: the player returns to idle instead of counting silence.
        if (m_audioOutput && m_audioOutput->failed())
            stopPlayback();
        emit signalPlayEnd();
    }
}

void AudioVoiceRemark::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId || m_timerId == 0) {
        QWidget::timerEvent(event);
        return;
    }
    m_elapsed = m_elapsed.addSecs(1);
    showElapsed();
}

void AudioVoiceRemark::hideEvent(QHideEvent *event)
{
    stopPlayback();
    if (m_decoder)
        m_playButton->setChecked(false);
    QWidget::hideEvent(event);
}

bool AudioVoiceRemark::prepareVoiceFiles()
{
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(m_pictureId) : nullptr;
    if (!picture)
        return false;
    const QString path = picture->filePath();
    if (path != m_lastFilePath || m_pictureId != m_previousPictureId) {
        m_lastFilePath = path;
        m_previousPictureId = m_pictureId;
        m_needsDecode = true;
    }
    if (!m_needsDecode)
        return false;
    m_needsDecode = false;
    const std::shared_ptr<AudioRemarkInfo> remark = picture->audioRemarkInfo();
    if (!remark)
        return false;
    if (!m_decodedPictureId.isEmpty())
        VoiceRemarkConverter(m_decodedPictureId).remove();
    m_decodedPictureId = m_pictureId;
    m_decoding = std::make_shared<Decoding>();
    m_decoding->pictureId = m_pictureId;
    m_decoding->aac = remark->data;
    const std::shared_ptr<Decoding> decoding = m_decoding;
    m_decoder = QThread::create([decoding, converter = VoiceRemarkConverter(m_pictureId)] {
        decoding->outcome = converter.convert(decoding->aac, decoding->cancelled);
        decoding->aac = std::vector<std::uint8_t>();
    });
    m_decoder->setObjectName(QStringLiteral("voice remark decoder"));
    connect(m_decoder, &QThread::finished, this, &AudioVoiceRemark::onDecodeFinished);
    m_decoder->start(QThread::LowPriority);
    return true;
}

void AudioVoiceRemark::onDecodeFinished()
{
    if (!m_decoder)
        return;
    m_decoder->wait();
    m_decoder->deleteLater();
    m_decoder = nullptr;
    // Another picture's turn decodes that one's remark first.
    if (m_playButton->isChecked())
        startPlayback();
}

void AudioVoiceRemark::startPlayback()
{
    if (prepareVoiceFiles())
        return; // the play goes on when the remark is decoded
    if (m_timerId == 0)
        m_timerId = startTimer(kTickMs);
    m_elapsed = QTime(0, 0, 0);
    showElapsed();

    if (m_wavFile.isOpen())
        m_wavFile.close();
    m_wavFile.setFileName(VoiceRemarkConverter(m_pictureId).wavPath());
    int sampleRate = 0;
    int channels = 0;
    if (!m_wavFile.open(QIODevice::ReadOnly) || !VoiceRemarkConverter::readWavFormat(m_wavFile, sampleRate, channels)) {
        refusePlayback(m_decoding && m_decoding->pictureId == m_pictureId
                               && m_decoding->outcome == VoiceRemarkConverter::TooLong
                           ? tr("VoiceRemarkTooLong").arg(VoiceRemarkConverter::kMaxSeconds / 60)
                           : tr("VoiceRemarkUnreadable"));
        return;
    }
    if (!m_audioOutput) {
        if (VoiceOutputFactory *factory = voiceOutputFactory())
            m_audioOutput = factory->createOutput(sampleRate, channels, [this](VoiceOutput::State state) { onStateChanged(state); });
    }
    if (!m_audioOutput) {
        // Without the plug-in nothing can play: the player returns to idle at once.
        stopPlayback();
        emit signalPlayEnd();
        return;
    }
    if (!m_audioOutput->hasDevice()) {
        // Nothing would ever end the playback: the counter would run past the remark forever.
        refusePlayback(tr("NoSoundDeviceMsg"));
        emit signalPlayEnd();
        return;
    }
    // The file stands after its header: the output plays samples only.
    m_audioOutput->start(&m_wavFile);
}

void AudioVoiceRemark::stopPlayback()
{
    if (m_timerId == 0)
        return;
    killTimer(m_timerId);
    m_timerId = 0;
    m_elapsed = QTime(0, 0, 0);
    showElapsed();
    m_playButton->setChecked(false);
    m_audioOutput.reset();
    m_wavFile.close();
}

void AudioVoiceRemark::refusePlayback(const QString &reason)
{
    stopPlayback();
    m_playButton->setChecked(false);
    if (!m_notice)
        m_notice = new Zorvik::CNomalMessage(this);
    m_notice->showOver(this, 1, reason);
}

void AudioVoiceRemark::showElapsed()
{
    m_counter->setText(m_elapsed.toString(QString::fromLatin1(kCounterFormat)));
}

} // namespace Orlune

#pragma once

#include "dovran/voiceremark/VoiceOutput.h"

#include <QFile>
#include <QString>
#include <QTime>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QThread;
class QLineEdit;
class QVBoxLayout;

namespace Zorvik {
class CNomalMessage;
class CToolPushButton;
} // namespace Zorvik

namespace Orlune {

// The voice-remark player of the picture-note dock: a checkable play button and a read-only
// "mm:ss" counter. Showing it decodes nothing: a picture shown in passing costs no work and no disk.
// On the first play for a picture it decodes the picture's AAC remark into the
// picture's WAV working file (VoiceRemarkConverter) on a thread of its own, so that the window
// answers while an hour-long remark is read, then plays that file's samples through the voice
// output plug-in (loaded on the first play) at the rate and channel count of the stream while a
// one-second timer advances the counter. It stops at the end of the file, on a second press and
// when hidden. A remark that cannot be decoded, or is longer than any camera records, releases the
// button and says so. The working files of a picture go when the player turns to another one and
// when it goes. The widget itself lives on the GUI thread.
class AudioVoiceRemark : public QWidget
{
    Q_OBJECT
public:
    explicit AudioVoiceRemark(QWidget *parent = nullptr);
    ~AudioVoiceRemark() override;

    // The picture whose remark plays; the note dock calls it for every picture with a remark block.
    void setPictureId(const QString &id);
    // The notice shown when a remark cannot be read or played; null until one was.
    Zorvik::CNomalMessage *notice() const { return m_notice; }
    // True while a remark is decoded for a press of play.
    bool isDecoding() const { return m_decoder != nullptr; }

signals:
    // The audio output stopped (at the end, on a stop, or because it could not play).
    void signalPlayEnd();

public slots:
    void onPlayBtnClicked();
    void onStateChanged(Orlune::VoiceOutput::State state);

protected:
    void timerEvent(QTimerEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Decoding;

    void buildForm();
    // Starts decoding the current picture's remark into its working files unless that was done for
    // the same picture and file already; true when it started (the play waits for its end).
    bool prepareVoiceFiles();
    void onDecodeFinished();
    void endDecoding();
    void startPlayback();
    void stopPlayback();
    // Ends a playback that cannot go on and says why in the notice.
    void refusePlayback(const QString &reason);
    void showElapsed();

    QVBoxLayout *m_verticalLayout = nullptr;
    QWidget *m_widget = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    Zorvik::CToolPushButton *m_playButton = nullptr;
    QLineEdit *m_counter = nullptr;
    Zorvik::CNomalMessage *m_notice = nullptr;

    QTime m_elapsed{0, 0, 0};
    QString m_pictureId;
    int m_timerId = 0;
    QFile m_wavFile;
    VoiceOutputPtr m_audioOutput;
    QString m_previousPictureId;
    QString m_lastFilePath;
    bool m_needsDecode = true;
    QThread *m_decoder = nullptr;
    std::shared_ptr<Decoding> m_decoding;
    // The picture whose working files are on disk; they go when another one's are made.
    QString m_decodedPictureId;
};

} // namespace Orlune

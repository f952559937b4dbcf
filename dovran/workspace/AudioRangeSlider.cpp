/*
 * Lets the user drag a lower dB limit and ties it to the current picture. onCurrentPicChanged
 * loads a picture's maximum and limit into the slider; from then on a slider change goes through
 * onModeEnergyDB, which stores the limit in the picture manager and signals the new range. Levels
 * are held as integer hundredths because the slider works in integers. The valueChanged connection
 * is cut while the bounds change, so that the slider's own clamping is not taken for a user's
 * choice.
 */
#include "dovran/workspace/AudioRangeSlider.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/shell/ElideLabel.h"
#include "dovran/workspace/AudioEnergySlider.h"
#include "dovran/workspace/FormFrame.h"
#include "platform/zorvik/Controls.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace Orlune {

namespace {

// The value rounded to 0.1 dB through its one-decimal text, less an offset, in hundredths,
// truncated toward zero.
int hundredths(float db, float below = 0.0f)
{
    const float rounded = QString::number(double(db), 'f', 1).toFloat();
    // With db at 62.54 the text is 62.5: the result is 6250, or 4250 with below at 20.
    return int((rounded - below) * 100.0f);
}

} // namespace

AudioRangeSlider::AudioRangeSlider(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName("AudioRangeSlider");
    resize(364, 67);
    setWindowTitle(QStringLiteral("AudioRangeSlider"));
    QWidget *background = addFormFrame(this, "gridLayout_2", "widgetBG");
    auto *grid = new QGridLayout(background);
    grid->setObjectName("gridLayout");
    grid->setSpacing(6);
    grid->setContentsMargins(6, 6, 6, 6);
    auto *row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->setSpacing(6);
    grid->addLayout(row, 0, 0);
    textLabel = new ElideLabel(background);
    textLabel->setObjectName("textLabel");
    textLabel->setMaximumWidth(160);
    textLabel->setText(tr("Voice-to-speech rangName"));
    minValueLabel = new Zorvik::CLabel(QStringLiteral("TextLabel"), background);
    minValueLabel->setObjectName("minValueLabel");
    minValueLabel->setMaximumWidth(66);
    horizontalSlider = new AudioEnergySlider(background);
    horizontalSlider->setObjectName("horizontalSlider");
    horizontalSlider->setOrientation(Qt::Horizontal);
    // Values are hundredths of a dB: an arrow key moves the limit by 0.1 dB, Page Up / Page Down
    // and a click in the groove by 1 dB.
    horizontalSlider->setSingleStep(10);
    horizontalSlider->setPageStep(100);
    horizontalSlider->setFocusPolicy(Qt::StrongFocus);
    maxValueLabel = new Zorvik::CLabel(QStringLiteral("TextLabel"), background);
    maxValueLabel->setObjectName("maxValueLabel");
    maxValueLabel->setMaximumWidth(66);
    row->addWidget(textLabel);
    row->addWidget(minValueLabel);
    row->addWidget(horizontalSlider);
    row->addWidget(maxValueLabel);
    connectSlider();
}

AudioRangeSlider::~AudioRangeSlider() = default;

void AudioRangeSlider::connectSlider()
{
    // Unique, so a repeated call cannot make onModeEnergyDB run twice for one change.
    connect(horizontalSlider, &QSlider::valueChanged, this, &AudioRangeSlider::onModeEnergyDB, Qt::UniqueConnection);
}

void AudioRangeSlider::disconnectSlider()
{
    disconnect(horizontalSlider, &QSlider::valueChanged, this, &AudioRangeSlider::onModeEnergyDB);
}

void AudioRangeSlider::applySliderRange()
{
    // New bounds can clamp the old value and emit valueChanged, which would store that value as
    // the current picture's limit.
    disconnectSlider();
    horizontalSlider->setMinimum(rangeMin);
    horizontalSlider->setMaximum(rangeMax);
    connectSlider();
}

void AudioRangeSlider::updateRangeLabels()
{
    minValueLabel->setText(AudioPubicFunc::levelText(rangeMin / 100.0));
    maxValueLabel->setText(AudioPubicFunc::levelText(rangeMax / 100.0));
    // Signalled here as well because setValue emits nothing when the slider already stands at the
    // value.
    emit signalEnergyChanged(float(rangeMax) / 100.0f, float(horizontalSlider->value()) / 100.0f);
}

void AudioRangeSlider::onCurrentPicChanged(QString picId)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(picId) : nullptr;
    if (!picture)
        return;
    if (!picture->resultValid()) {
        // The connection stays cut in this branch, or setValue(100) could store a limit of 1 dB;
        // applySliderRange restores it with the next valid picture.
        disconnectSlider();
        horizontalSlider->setMinimum(0);
        horizontalSlider->setMaximum(100);
        horizontalSlider->setValue(100);
        minValueLabel->setText(QStringLiteral("~"));
        maxValueLabel->setText(QStringLiteral("~"));
        emit signalSetUnvalidEnergyRange();
        horizontalSlider->setEnabled(false);
        horizontalSlider->tipEnabled = false;
        return;
    }
    const float maxDb = picture->fileMaxLevel();
    rangeMax = hundredths(maxDb);
    rangeMin = hundredths(maxDb, 20.0f);
    const AudioImgCfg cfg = picture->curImgCfg();
    // The configured limit counts only when it is flagged as changed; otherwise the limit from the
    // picture's file applies.
    value = hundredths(cfg.lowerLimitChanged ? cfg.lowerLimit : picture->fileLowerLimit());
    applySliderRange();
    // The connection is live again here, so a changed value goes through onModeEnergyDB to the
    // manager's current picture: picId must already be that one. The slider clamps to its bounds,
    // so a 40 dB limit under a 62.5 dB maximum stands at 4250, that is 42.5 dB.
    horizontalSlider->setValue(value);
    horizontalSlider->tipEnabled = true;
    updateRangeLabels();
    applySliderRange();
    horizontalSlider->setValue(value);
    horizontalSlider->tipEnabled = true;
    horizontalSlider->setEnabled(true);
}

void AudioRangeSlider::onModeEnergyDB(int iValue)
{
    const float x = float(iValue) / 100.0f;
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->setEnergyDbLimit(manager->currentPictureId(), x);
    emit signalEnergyChanged(float(rangeMax) / 100.0f, x);
}

} // namespace Orlune

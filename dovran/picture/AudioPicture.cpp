#include "dovran/picture/AudioPicture.h"

#include "dovran/picture/AudioPictureLoader.h"
#include "OfflineImageAic.h"

#include <QFile>
#include <QUuid>
#include <QtDebug>

#include <fstream>
#include <memory>

namespace Orlune {

AudioPicture::AudioPicture(QObject *parent)
    : QObject(parent)
{
}

AudioPicture::~AudioPicture() = default;

void AudioPicture::assignNewId()
{
    m_id = QUuid::createUuid().toString().remove(QLatin1Char('-'));
}

bool AudioPicture::load()
{
    std::ifstream file(QFile::encodeName(m_filePath).toStdString(), std::ios::binary);
    if (!file)
        return false;
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    if (length < 1)
        return false;
    if (length > maxFileSize) {
        qWarning() << "[FAIL] picture file refused, larger than 1 GiB:" << m_filePath << length << "bytes";
        return false;
    }
    file.seekg(0, std::ios::beg);
    std::vector<char> buffer(std::size_t(length * 1.5), 0);
    if (!file.read(buffer.data(), length))
        return false;
    file.close();
    // The record's pointers point into the buffer, which outlives the loader.
    const auto record = std::make_unique<OFFLINE_AIC_PIC_INFO>();
    if (Offline_Aic_Pic_Decompose(buffer.data(), int(length), record.get()) != 0)
        return false;
    return AudioPictureLoader(*this, *record).load();
}

void AudioPicture::setPcmInfo(const AicPcmInfo &info)
{
    m_pcmInfo = std::make_shared<AicPcmInfo>(info);
}

void AudioPicture::setTextRemarkInfo(const TextRemarkInfo &info)
{
    m_textRemark = std::make_shared<TextRemarkInfo>(info);
}

void AudioPicture::setAudioRemarkInfo(const AudioRemarkInfo &info)
{
    m_audioRemark = std::make_shared<AudioRemarkInfo>(info);
}

void AudioPicture::setPrpdInfo(const PRPDInfo &info)
{
    m_prpdInfo = std::make_shared<PRPDInfo>(info);
}

void AudioPicture::setAlgorithmCalcInfo(const AicAlgorithmCalcInfo &info)
{
    m_calcInfo = std::make_shared<AicAlgorithmCalcInfo>(info);
}

void AudioPicture::setPartialDischargeResult(const AicPartialDischargeResult &result)
{
    m_dischargeResult = std::make_shared<AicPartialDischargeResult>(result);
}

void AudioPicture::setGasLeakParam(const AicGasLeakParam &param)
{
    m_gasLeakParam = std::make_shared<AicGasLeakParam>(param);
}

void AudioPicture::setOfflineCap(const AudioOfflineCap &cap)
{
    m_offlineCap = std::make_shared<AudioOfflineCap>(cap);
}

void AudioPicture::setGasLeakingPCM(const GasLeakingPCM &pcm)
{
    m_gasLeakingPcm = std::make_shared<GasLeakingPCM>(pcm);
}

void AudioPicture::setLeakLevelTable(const std::vector<double> &table)
{
    m_leakLevelTable = table;
}

} // namespace Orlune

/*
 * Keeps loaded pictures in a map from id to owned pointer and applies display edits, reloads and
 * saves to them by id. Whatever leaves the map is deleted on the spot, so a pointer obtained from
 * picture() is good only until its picture is reset, reloaded, deleted or cleared. Edits go into
 * the picture's image configuration together with a changed mark, and views learn of most changes
 * through signals sent after the state has been updated.
 */
#include "dovran/picture/AudioPictureManager.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureSaveJob.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace Orlune {

QString audioPictureManagerName()
{
    return QStringLiteral("AudioPictureManager");
}

// Parent and object name are what find() searches by, so both must be set for the manager to be
// found.
AudioPictureManager::AudioPictureManager()
    : QObject(QCoreApplication::instance())
{
    setObjectName(audioPictureManagerName());
}

// Deletes the pictures directly and not through clear(), so no signalClear is sent during
// destruction.
AudioPictureManager::~AudioPictureManager()
{
    for (auto &entry : m_pictures)
        delete entry.second;
}

AudioPictureManager *AudioPictureManager::find()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app ? app->findChild<AudioPictureManager *>(audioPictureManagerName(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// The given pictures must not be ones the manager already holds, because clear() deletes those
// first. Listeners get signalClear if there were pictures before, then signalDataReset once the
// new ones are in. The current id is not touched.
void AudioPictureManager::resetPictures(const QList<AudioPicture *> &pictures)
{
    clear();
    for (AudioPicture *picture : pictures) {
        // Pictures built on the import thread join the manager's thread, so that their
        // deletion and any later event handling happen where they are used.
        if (picture->thread() == QThread::currentThread() && picture->thread() != thread())
            picture->moveToThread(thread());
        // operator[] creates a null slot for a new id. When two pictures share an id, the later
        // one stays and the earlier is deleted; the same pointer listed twice is left alone.
        AudioPicture *&slot = m_pictures[picture->id()];
        if (slot && slot != picture)
            delete slot;
        slot = picture;
    }
    emit signalDataReset();
}

void AudioPictureManager::convertOwnGasPrices(UnitsSystem::LeakingUnit previous, UnitsSystem::LeakingUnit current)
{
    for (auto &entry : m_pictures) {
        const auto record = entry.second->gasLeakParam();
        if (!record)
            continue;
        // Changes a copy and sets it as a new record. Only the own price is converted;
        // fileGasPrice keeps its stored value.
        AicGasLeakParam converted = *record;
        converted.gasPrice = UnitsSystem::convertLeakingFlow(previous, current, record->gasPrice);
        entry.second->setGasLeakParam(converted);
    }
}

void AudioPictureManager::clear()
{
    if (m_pictures.empty())
        return;
    for (auto &entry : m_pictures)
        delete entry.second;
    m_pictures.clear();
    emit signalClear();
}

void AudioPictureManager::deletePicture(const QString &id)
{
    const auto it = m_pictures.find(id);
    if (it == m_pictures.end())
        return;
    delete it->second;
    m_pictures.erase(it);
    // Sent after the removal, so a receiver that asks for the id gets null.
    emit signalDeletePic(id);
}

AudioPicture *AudioPictureManager::picture(const QString &id) const
{
    const auto it = m_pictures.find(id);
    return it == m_pictures.end() ? nullptr : it->second;
}

// Skips the current picture and returns the first match in id order, or a null string when there
// is none. Paths are compared as plain text.
QString AudioPictureManager::otherPictureIdByPath(const QString &path) const
{
    for (const auto &entry : m_pictures) {
        if (entry.second->filePath() == path && entry.first != m_currentId)
            return entry.first;
    }
    return QString();
}

bool AudioPictureManager::reloadPicture(const QString &id)
{
    // Loading goes into a separate picture, so a failure discards only that one and the old
    // picture stays usable.
    auto fresh = std::make_unique<AudioPicture>();
    const auto it = m_pictures.find(id);
    if (it == m_pictures.end())
        return false;
    fresh->m_filePath = it->second->filePath();
    if (!AudioPubicFunc::loadPictureFile(fresh->m_filePath, fresh.get()))
        return false;
    // Set after loading, so the old id holds whatever the load assigned, and the map key and the
    // picture's id stay equal.
    fresh->m_id = id;
    delete it->second;
    it->second = fresh.release();
    return true;
}

void AudioPictureManager::setPseudoColor(const QString &id, const PaletteId &palette)
{
    if (AudioPicture *p = picture(id)) {
        p->m_imgCfg.paletteChanged = 1;
        p->m_imgCfg.palette = palette;
    }
    emit signalCurImgCfgChanged(id);
}

// percent is narrowed to one byte, so callers must pass a value that fits.
void AudioPictureManager::setPellucidity(const QString &id, int percent)
{
    if (AudioPicture *p = picture(id)) {
        p->m_imgCfg.opacityChanged = 1;
        p->m_imgCfg.opacity = std::uint8_t(percent);
    }
    emit signalCurImgCfgChanged(id);
}

void AudioPictureManager::setEnergyDbLimit(const QString &id, float limit)
{
    AudioPicture *p = picture(id);
    if (!p)
        return;
    const float fileLimit = p->m_fileLowerLimit;
    const float difference = limit - fileLimit;
    // Limits closer than 0.1 to the file's count as equal to it. With a file limit of 30, a first
    // call with 30.05 does nothing. After a change to 32, the same 30.05 puts back exactly 30, but
    // the changed mark stays set and the signal is sent.
    const bool differs = double(difference) >= 0.1 || double(difference) <= -0.1;
    AudioImgCfg cfg = p->m_imgCfg;
    if (cfg.lowerLimitChanged) {
        cfg.lowerLimit = differs ? limit : fileLimit;
    } else {
        if (!differs)
            return;
        cfg.lowerLimitChanged = 1;
        cfg.lowerLimit = limit;
    }
    p->m_imgCfg = cfg;
    emit signalCurImgCfgChanged(id);
}

// Unlike the other edits here, this one sends no signal, so a view showing the remark is not told.
void AudioPictureManager::setRemarkText(const QString &id, const QString &text)
{
    if (AudioPicture *p = picture(id)) {
        p->m_imgCfg.remarkChanged = 1;
        p->m_imgCfg.remark = text;
    }
}

void AudioPictureManager::setShowGrayImage(const QString &id, int on)
{
    AudioPicture *p = picture(id);
    if (!p)
        return;
    p->m_imgCfg.grayChanged = 1;
    p->m_imgCfg.gray = std::uint8_t(on);
    emit signalCurImgCfgChanged(id);
}


bool AudioPictureManager::savePicture(const QString &id, const QString &targetPath, QString *reason)
{
    AudioPicture *found = picture(id);
    if (!found) {
        if (reason)
            *reason = QStringLiteral("No picture has the id %1.").arg(id);
        return false;
    }
    PictureSaveJob job = PictureSaveJob::prepare(*found, targetPath);
    job.run();
    // Runs after a failed save too, so the job can settle the picture's state in both cases. On
    // success reason is left as it was.
    job.finish(*found);
    if (reason && !job.written())
        *reason = job.reason();
    return job.written();
}

QStringList AudioPictureManager::unsavedPictureIds() const
{
    std::vector<const AudioPicture *> unsaved;
    for (const auto &entry : m_pictures)
        if (entry.second->hasUnsavedEdits())
            unsaved.push_back(entry.second);
    // The list is collected in id order and the sort is stable, so pictures with the same capture
    // time stay ordered by id.
    std::stable_sort(unsaved.begin(), unsaved.end(),
                     [](const AudioPicture *a, const AudioPicture *b) { return a->captureTime() < b->captureTime(); });
    QStringList ids;
    for (const AudioPicture *picture : unsaved)
        ids << picture->id();
    return ids;
}

} // namespace Orlune

/*
 * Carries one save from the picture to the file and back. What prepare copies, run completes in a
 * fixed order: energy map, visible image, composed image, file. Each result goes into the job's
 * snapshot before the next step reads it. finish then hands the picture whatever was made anew, so
 * that it need not be made again.
 */
#include "dovran/picture/PictureSaveJob.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/PictureSaver.h"

namespace Orlune {

PictureSaveJob PictureSaveJob::prepare(AudioPicture &picture, const QString &targetPath)
{
    const AudioImgCfg edits = picture.curImgCfg();
    PictureSaveJob job;
    job.m_targetPath = targetPath;
    // The map is asked for at the limit that the file will hold: the edited one, else the file's.
    job.m_energyMap =
        AudioPubicFunc::energyMapRequest(&picture, edits.lowerLimitChanged ? edits.lowerLimit : picture.fileLowerLimit());
    job.m_mapToMake = !picture.energyMapAnswers(job.m_energyMap);
    job.m_visible = picture.visibleImagesToMake();
    job.m_snapshot = PictureSnapshot::of(picture, false);
    job.m_kept = picture.composition();
    job.m_input = PictureSaveInput::of(picture, QImage());
    return job;
}

bool PictureSaveJob::run()
{
    // A map that answers the request already is in the snapshot.
    if (m_mapToMake) {
        m_mapMade = AudioPubicFunc::runEnergyMap(m_energyMap, m_freshMap);
        if (m_mapMade) {
            m_snapshot.energyMap = m_freshMap.energyMap;
            m_snapshot.maxColumnFraction = m_freshMap.maxColumnFraction;
            m_snapshot.maxRowFraction = m_freshMap.maxRowFraction;
        } else {
            qDebug("calc failed");
        }
    }
    if (m_visible.blocks) {
        AudioPicture::makeVisibleImages(m_visible);
        m_snapshot.visibleImage = m_visible.display;
    }
    // Taken after the new map and visible image are in the snapshot, since these inputs decide
    // whether the kept image still fits.
    PictureComposition inputs = PictureComposition::inputsOf(m_snapshot);
    if (m_kept.holdsImageFor(inputs)) {
        m_input.image = m_kept.image;
    } else {
        AudioImageCreator creator;
        inputs.image = creator.composeImage(m_snapshot);
        m_input.image = inputs.image;
        m_composed = std::move(inputs);
    }
    // Lets go of the kept composition before the encoding; m_input.image still shares the pixels
    // it needs.
    m_kept = PictureComposition();
    m_written = PictureSaver::save(m_input, m_targetPath, &m_reason);
    return m_written;
}

void PictureSaveJob::finish(AudioPicture &picture) const
{
    // The map and the images go back even when the writing failed; only the mark on the edits
    // depends on it.
    if (m_mapMade)
        AudioPubicFunc::applyEnergyMap(&picture, m_energyMap, m_freshMap);
    if (m_visible.blocks)
        picture.adoptVisibleImages(m_visible);
    // Null when the kept image was used again or the composing gave no image; the picture then
    // keeps the composition it has.
    if (!m_composed.image.isNull()) {
        AudioImageCreator::storeCloud(picture, m_snapshot);
        picture.setComposition(m_composed);
    }
    if (m_written)
        picture.markEditsSaved();
}

} // namespace Orlune

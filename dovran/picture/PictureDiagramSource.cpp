/*
 * Gathers what the diagrams need from a loaded picture. Sample and spectrum vectors are shared
 * rather than copied, and an empty one is turned into null, so a reader needs only one test for
 * missing data.
 */
#include "dovran/picture/PictureDiagramSource.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"

namespace Orlune {

namespace {

// The result shares ownership with the picture's block and only adds const, so the values stay
// alive for as long as the diagram data holds them.
template <typename T>
std::shared_ptr<const std::vector<T>> nonEmpty(const std::shared_ptr<std::vector<T>> &values)
{
    if (!values || values->empty())
        return nullptr;
    return values;
}

} // namespace

AudioDiagramData diagramDataOf(const AudioPicture &picture)
{
    AudioDiagramData data;
    if (const auto pcm = picture.pcmInfo())
        data.filteredSamples = nonEmpty(pcm->filteredChannel0);
    if (const auto calc = picture.algorithmCalcInfo())
        data.spectrum = nonEmpty(calc->spectrum);
    const AudioPicture::AcousticModeSettings band = picture.acousticModeSettings();
    data.fullBand = band.fullBand;
    data.lowerBandHz = band.lowerFrequency;
    data.upperBandHz = band.upperFrequency;
    data.detectMode = picture.detectMode();
    data.prpd = picture.prpdInfo();
    return data;
}

bool managerDiagramData(const QString &pictureId, AudioDiagramData &data)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    const AudioPicture *picture = manager ? manager->picture(pictureId) : nullptr;
    // A missing manager and an unknown id end alike: false, with data left as it was.
    if (!picture)
        return false;
    data = diagramDataOf(*picture);
    return true;
}

} // namespace Orlune

#pragma once

#include "dovran/picture/AicAlgorithmCalcInfo.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureComposition.h"
#include "dovran/picture/PictureSaveInput.h"
#include "dovran/picture/PictureSnapshot.h"

#include <QString>

namespace Orlune {

// One save of a picture in three steps, so that the heavy middle one (the imaging at the picture's
// lower limit, decoding the visible image, composing, encoding, writing) runs on any thread: prepare reads the picture on the GUI thread,
// run touches only the job, and finish hands what run made back to the picture on the GUI thread.
class PictureSaveJob
{
public:
    // GUI thread: the picture's values now.
    static PictureSaveJob prepare(AudioPicture &picture, const QString &targetPath);

    // Any thread, once: writes the picture into the target path. False when it was not written;
    // reason() then says why.
    bool run();

    // GUI thread, after run: the picture keeps the energy map and the images made for the save, and
    // its edits count as saved when the file was written.
    void finish(AudioPicture &picture) const;

    const QString &targetPath() const { return m_targetPath; }
    bool written() const { return m_written; }
    const QString &reason() const { return m_reason; }

private:
    QString m_targetPath;
    EnergyMapRequest m_energyMap;
    bool m_mapToMake = false; // false when the picture's map answers the request already
    AicAlgorithmCalcInfo m_freshMap;
    bool m_mapMade = false;
    PictureSnapshot m_snapshot;
    AudioPicture::VisibleImages m_visible; // blocks set while the visible image is still to make
    PictureComposition m_kept;             // the picture's last composition
    PictureComposition m_composed;         // image null unless run composed anew
    PictureSaveInput m_input;
    bool m_written = false;
    QString m_reason;
};

} // namespace Orlune

#pragma once

#include "dovran/picture/AudioDiagramData.h"

#include <QString>

namespace Orlune {

class AudioPicture;

// The chart data of one loaded picture: its filtered recording, its imaging spectrum with the band
// of its detection mode, and its discharge pattern. Blocks the picture lacks stay null.
AudioDiagramData diagramDataOf(const AudioPicture &picture);

// Looks the picture up in the picture manager (GUI thread); false when there is none with the id.
bool managerDiagramData(const QString &pictureId, AudioDiagramData &data);

} // namespace Orlune

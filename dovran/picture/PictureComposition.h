#pragma once

#include "dovran/picture/PRPDInfo.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace Orlune {

struct PictureSnapshot;

// A picture's composed image with what it was composed from, kept by the picture so that a save
// with nothing changed stores it again instead of composing anew (the cloud alone is most of a
// save). The inputs are held, not only named, so that a new block can never pass for an old one
// that happened to sit at the same address.
struct PictureComposition
{
    QByteArray values;       // every plain value the composition reads, its texts included, as bytes
    QByteArray acousticJpeg; // the file's acoustic image, compressed
    std::shared_ptr<const PRPDInfo> prpd;
    QImage image; // null when nothing was composed

    // The inputs of composing the snapshot in the current language, without an image.
    static PictureComposition inputsOf(const PictureSnapshot &picture);
    // True when this holds an image composed from those inputs.
    bool holdsImageFor(const PictureComposition &inputs) const;
};

} // namespace Orlune

#pragma once

#include <QPixmap>

namespace Orlune {

// A picture provider: picture cells and the content-page navigator entry. GUI thread only.
class OutputPixmap
{
public:
    virtual ~OutputPixmap() = default;
    // The full picture.
    virtual QPixmap sourcePixmap() const = 0;
    // What the screen shows; the source picture unless the provider prepares another.
    virtual QPixmap displayPixmap() const { return sourcePixmap(); }
    // What goes into the document; the source picture unless the provider prepares another.
    virtual QPixmap exportPixmap() const { return sourcePixmap(); }
};

} // namespace Orlune

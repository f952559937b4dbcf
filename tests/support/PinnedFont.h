#pragma once

#include <QFont>

namespace keldratest {

// The font the rendering tests draw text with, the same on every host: DejaVu Sans from its file
// in the Debian package fonts-dejavu-core, registered with the application, unhinted and without
// sub-pixel colours (so the host's fontconfig hinting and rgba settings do not reach the pixels).
// While the object lives it is the application font, so painters that use their default font
// draw with it; the previous application font comes back afterwards.
// Construct on the GUI thread after the QApplication; loaded() is false when the file is missing.
class PinnedFont
{
public:
    static constexpr const char *kFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    PinnedFont();
    ~PinnedFont();
    PinnedFont(const PinnedFont &) = delete;
    PinnedFont &operator=(const PinnedFont &) = delete;

    bool loaded() const { return m_id >= 0; }

private:
    int m_id = -1;
    QFont m_previous;
};

} // namespace keldratest

/*
 * Writes raw AAC data blocks bit by bit, each put() taking a value and its width in bits. A caller
 * gets a finished silent block from silentBlock(), or opens one with beginLongSce(), adds its own
 * band data and closes it with endBlock(). The same BitWriter has to pass through all the steps,
 * since elements follow each other without padding.
 */
#include "engines/AacCraftedStreams.h"

namespace enginetest {
namespace {

void silentIcs(BitWriter &w, bool withInfo)
{
    w.put(100, 8); // global gain
    if (withInfo) {
        w.put(0, 1); // reserved
        w.put(0, 2); // only long
        w.put(0, 1); // sine
        w.put(0, 6); // max_sfb
        w.put(0, 1); // no prediction
    }
    w.put(0, 1); // no pulse
    w.put(0, 1); // no TNS
    w.put(0, 1); // no gain control
}

} // namespace

std::vector<uint8_t> silentBlock(const std::vector<AacElement> &elements)
{
    BitWriter w;
    for (AacElement e : elements) {
        switch (e) {
        case AacElement::Single:
            w.put(0, 3);
            w.put(0, 4);
            silentIcs(w, true);
            break;
        case AacElement::Pair:
            w.put(1, 3);
            w.put(0, 4);
            w.put(0, 1); // no common window
            silentIcs(w, true);
            silentIcs(w, true);
            break;
        case AacElement::Fill:
            w.put(6, 3);
            // The count must match the two bytes below, or the next element would be read from the
            // wrong bit.
            w.put(2, 4);
            w.put(0xa5, 8);
            w.put(0x5a, 8);
            break;
        // Nothing is written here, because endBlock() adds the END id after the loop.
        case AacElement::End:
            break;
        }
    }
    return endBlock(w);
}

void beginLongSce(BitWriter &w, int maxSfb)
{
    w.put(0, 3);
    w.put(0, 4);
    w.put(100, 8);
    w.put(0, 1);
    w.put(0, 2);
    w.put(0, 1);
    w.put(static_cast<uint32_t>(maxSfb), 6);
    w.put(0, 1);
}

std::vector<uint8_t> endBlock(BitWriter &w)
{
    w.put(7, 3);
    return w.bytes();
}

} // namespace enginetest

#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

// Compares an image with the committed golden image tests/dovran/picture/golden/<name>.png.
// Inside the exact regions (the texts and marks a person reads) every pixel must equal the golden
// one. Elsewhere a pixel may differ by at most 2 in a channel (rounding of smooth scaling and
// blending), and at most 1 pixel in 10000 by more. Render text with keldratest::PinnedFont, so that
// the golden images hold on every host.
// With KELDRA_UPDATE_GOLDEN=1 in the environment the golden image is written instead, to be
// looked at before it is committed. On a mismatch the image is kept beside the test world as
// <name>.actual.png and the failure names it and the first differing pixel.
void expectMatchesGolden(const QImage &image, const QString &name, const QVector<QRect> &exactRegions = {});

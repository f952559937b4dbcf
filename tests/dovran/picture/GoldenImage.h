#pragma once

#include <QImage>
#include <QString>

// Compares an image with the committed golden image tests/dovran/picture/golden/<name>.png.
// Pixels may differ by at most channelTolerance in each channel, and at most a share of
// pixelShare of all pixels may differ more (font rasterising varies a little between hosts).
// With KELDRA_UPDATE_GOLDEN=1 in the environment the golden image is written instead, to be
// looked at before it is committed. On a mismatch the image is kept beside the test world as
// <name>.actual.png and the failure names it.
void expectMatchesGolden(const QImage &image, const QString &name, int channelTolerance = 6,
                         double pixelShare = 0.002);

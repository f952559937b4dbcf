#pragma once

// The peer of the report benchmarks: LibreOffice turns the ODT a benchmark wrote into a PDF (a private
// profile in the benchmark's folder, started cold).

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "support/RatioLines.h"

#include <benchmark/benchmark.h>

namespace keldrabench {

// Converts folder + odtName into folder/lo/; reports `items` per second of the conversion as `counter`.
// Answers the seconds of the conversion, 0 when it failed.
inline double convertWithLibreOffice(benchmark::State &state, const QString &folder, const QString &odtName,
                                   double items, const char *counter)
{
    const QString odt = folder + odtName;
    if (!QFileInfo::exists(odt)) {
        state.SkipWithError("run the ODT benchmark first");
        return 0;
    }
    const QString out = folder + QStringLiteral("lo/");
    QDir().mkpath(out);
    const QString pdf = out + QFileInfo(odtName).completeBaseName() + QStringLiteral(".pdf");
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess soffice;
        soffice.start(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder + QStringLiteral("profile")).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                       QStringLiteral("--outdir"), out, odt});
        soffice.waitForFinished(600000);
        seconds = timer.nsecsElapsed() / 1e9;
        if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0 || !QFileInfo::exists(pdf)) {
            state.SkipWithError("LibreOffice did not convert the report");
            seconds = 0;
        }
        state.SetIterationTime(seconds);
    }
    state.counters[counter] = items / seconds;
    return seconds;
}

// The ratio lines of a report against LibreOffice's conversion of its ODT.
inline void addLibreOfficeRatioLines(const char *work, double odtSeconds, double pdfSeconds, double peerSeconds,
                                     const char *aim)
{
    if (peerSeconds <= 0)
        return;
    addRatioLine(format("%s, ODT / LibreOffice converting that ODT to PDF: %.2fx (%.1f / %.1f s wall)%s", work,
                        odtSeconds / peerSeconds, odtSeconds, peerSeconds, aim));
    addRatioLine(format("%s, PDF / LibreOffice converting that ODT to PDF: %.2fx (%.1f / %.1f s wall)%s", work,
                        pdfSeconds / peerSeconds, pdfSeconds, peerSeconds, aim));
}

} // namespace keldrabench

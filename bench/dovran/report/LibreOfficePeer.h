#pragma once

// The peer of the report benchmarks: LibreOffice turns the ODT a benchmark wrote into a PDF (a private
// profile in the benchmark's folder, started cold).

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace keldrabench {

// Converts folder + odtName into folder/lo/; reports `items` per second of the conversion as `counter`.
inline void convertWithLibreOffice(benchmark::State &state, const QString &folder, const QString &odtName,
                                   double items, const char *counter)
{
    const QString odt = folder + odtName;
    if (!QFileInfo::exists(odt)) {
        state.SkipWithError("run the ODT benchmark first");
        return;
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
        if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0 || !QFileInfo::exists(pdf))
            state.SkipWithError("LibreOffice did not convert the report");
        state.SetIterationTime(seconds);
    }
    state.counters[counter] = items / seconds;
}

} // namespace keldrabench

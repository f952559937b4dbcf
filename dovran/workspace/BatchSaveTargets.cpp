/*
 * Works out the paths of a batch save as plain lists and writes no file itself. planFolderTargets
 * gives one target per picture, in input order, and marks the clashes; resolveCollisions takes
 * such a list with one choice for the whole batch and returns the list with the clash marks
 * cleared.
 */
#include "dovran/workspace/BatchSaveTargets.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace Orlune {

namespace {

// Only the last suffix moves behind the number: a taken "a.b.png" becomes "a.b (1).png".
QString numberedPath(const QString &path, const QSet<QString> &taken)
{
    const QFileInfo info(path);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        if (!taken.contains(candidate) && !QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

QList<BatchSaveTarget> planFolderTargets(const QList<BatchSavePicture> &pictures, const QString &folder)
{
    QList<BatchSaveTarget> targets;
    QSet<QString> taken;
    for (const BatchSavePicture &picture : pictures) {
        BatchSaveTarget target;
        target.id = picture.id;
        target.path = QDir::cleanPath(folder + QLatin1Char('/') + QFileInfo(picture.filePath).fileName());
        // A picture saved into the folder it came from meets its own file, which is no clash.
        const bool ownFile = QFileInfo(target.path) == QFileInfo(picture.filePath);
        target.existsOnDisk = !ownFile && QFileInfo::exists(target.path);
        target.takenByBatch = taken.contains(target.path);
        taken.insert(target.path);
        targets << target;
    }
    return targets;
}

QList<BatchSaveTarget> resolveCollisions(const QList<BatchSaveTarget> &targets, BatchCollisionChoice choice)
{
    // Names without a clash are reserved first, so a number cannot land on a later picture's name:
    // if "a (1).png" is in the batch, a clashing "a.png" gets "a (2).png".
    QSet<QString> taken;
    for (const BatchSaveTarget &target : targets)
        if (!target.collides())
            taken.insert(target.path);
    QList<BatchSaveTarget> resolved;
    for (BatchSaveTarget target : targets) {
        if (target.collides()) {
            if (choice == BatchCollisionChoice::Skip)
                continue;
            // Two pictures named x.png under Overwrite: the first keeps x.png, the second finds it
            // taken and becomes "x (1).png".
            if (choice == BatchCollisionChoice::KeepBoth || taken.contains(target.path))
                target.path = numberedPath(target.path, taken);
            target.existsOnDisk = false;
            target.takenByBatch = false;
            taken.insert(target.path);
        }
        resolved << target;
    }
    return resolved;
}

int collisionCount(const QList<BatchSaveTarget> &targets)
{
    int count = 0;
    for (const BatchSaveTarget &target : targets)
        count += target.collides() ? 1 : 0;
    return count;
}

} // namespace Orlune

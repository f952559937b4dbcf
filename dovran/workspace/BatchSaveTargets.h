#pragma once

#include <QList>
#include <QString>

namespace Orlune {

// Where each picture of a batch save into one folder goes. A picture goes under its own file name;
// its target collides when a file of that name is already in the folder (other than the picture's
// own file) or when an earlier picture of the batch goes under the same name.
struct BatchSaveTarget
{
    QString id;
    QString path;
    bool existsOnDisk = false;   // another file already has the target path
    bool takenByBatch = false;   // an earlier picture of the batch has the same target path
    bool collides() const { return existsOnDisk || takenByBatch; }
};

// What to do with colliding targets, asked once per batch.
enum class BatchCollisionChoice { Overwrite, KeepBoth, Skip };

struct BatchSavePicture
{
    QString id;
    QString filePath; // the picture's own file
};

QList<BatchSaveTarget> planFolderTargets(const QList<BatchSavePicture> &pictures, const QString &folder);

// Applies the choice: Overwrite keeps the paths of files on disk, KeepBoth gives each colliding
// target the first free name "<name> (<n>).<suffix>" (n from 1, free on disk and in the batch),
// Skip drops colliding targets. Two pictures of one batch never share a path: a name taken by the
// batch is numbered also under Overwrite, so that no picture of the batch replaces another.
QList<BatchSaveTarget> resolveCollisions(const QList<BatchSaveTarget> &targets, BatchCollisionChoice choice);

int collisionCount(const QList<BatchSaveTarget> &targets);

} // namespace Orlune

#pragma once

#include "dovran/picture/AudioPictureManager.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Sample pictures loaded into a picture manager among the application's children, as an import
// leaves them, for the lifetime of the object.
class BatchSamplePictures
{
public:
    BatchSamplePictures();
    ~BatchSamplePictures();

    // Loads a sample of the detection mode under the file name; answers its picture id (empty
    // when it did not load). The picture reaches the manager with publish().
    QString add(const QString &fileName, int detectMode, int sourceRow = 9, int sourceColumn = 27);
    // Hands every picture added since the last call to the manager, in place of what it held.
    void publish();
    // Writes a sample file of the detection mode (as a camera stores it) without loading it.
    QString writeFile(const QString &fileName, int detectMode, int sourceRow = 9, int sourceColumn = 27);

    Orlune::AudioPictureManager &manager() { return *m_manager; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Orlune::AudioPictureManager> m_manager;
    QList<Orlune::AudioPicture *> m_pending;
    int m_added = 0;
};

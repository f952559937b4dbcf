/*
 * Writes generated sample pictures into a temporary folder, loads them and keeps the loaded ones
 * as its own until publish() passes the whole batch to the picture manager.
 */
#include "BatchSamplePictures.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "support/SamplePictures.h"

#include <QFile>

BatchSamplePictures::BatchSamplePictures() : m_manager(std::make_unique<Orlune::AudioPictureManager>()) {}

BatchSamplePictures::~BatchSamplePictures() { qDeleteAll(m_pending); }

QString BatchSamplePictures::writeFile(const QString &fileName, int detectMode, int sourceRow, int sourceColumn)
{
    keldratest::SamplePictureOptions options;
    options.detectMode = detectMode;
    options.sourceRow = sourceRow;
    options.sourceColumn = sourceColumn;
    // The counter goes up with each call, so samples of equal options still get seeds of their
    // own: 1, 2, 3 and so on.
    options.seed = std::uint32_t(++m_added);
    const keldratest::Bytes bytes = keldratest::samplePictureFile(options);
    QFile file(m_dir.filePath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    return file.fileName();
}

QString BatchSamplePictures::add(const QString &fileName, int detectMode, int sourceRow, int sourceColumn)
{
    const QString path = writeFile(fileName, detectMode, sourceRow, sourceColumn);
    auto *picture = new Orlune::AudioPicture;
    if (path.isEmpty() || !Orlune::AudioPubicFunc::loadPicture(path, picture)) {
        delete picture;
        return QString();
    }
    m_pending.append(picture);
    return picture->id();
}

void BatchSamplePictures::publish()
{
    m_manager->resetPictures(m_pending);
    // Emptied without deleting: the manager has the pictures now, and the destructor deletes just
    // those still listed here.
    m_pending.clear();
}

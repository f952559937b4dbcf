#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace Orlune {

// The picture files of the pages a batch is about to fill, decoded ahead on the worker pool, so
// that the GUI thread only hands each cell its picture. A page's files are asked for with
// request(page, paths) and taken with take(page, path) in any order; what a page does not take is
// dropped with forget(page), and a decode not started by then is never made. take decodes on the
// calling thread when the file's job has not started yet (a busy or stopped pool, or none), and
// otherwise waits for that job only. GUI thread; the decodes run on the pool.
class PictureFilesAhead
{
public:
    PictureFilesAhead();
    ~PictureFilesAhead();
    PictureFilesAhead(const PictureFilesAhead &) = delete;
    PictureFilesAhead &operator=(const PictureFilesAhead &) = delete;

    void request(int page, const QStringList &paths);
    // The decoded file (PictureUnitItem::decodePictureFile), null when it cannot be read.
    QImage take(int page, const QString &path);
    void forget(int page);

private:
    struct Decode;

    // Per page, the decodes of its paths; a path asked for twice has two.
    QHash<int, QList<std::shared_ptr<Decode>>> m_pages;
};

} // namespace Orlune

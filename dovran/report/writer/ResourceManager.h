#pragma once

#include <QImage>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QUrl>

namespace Orlune {

// Names the pictures of one report export and keeps their display sizes. Each picture gets a
// file URL "ReportPNG_<n>.png" in the cache folder, n counting up over the program run; the
// picture file itself is written by storeImage (the base's addResource does it at once, the
// document writer in the background). The files are deleted on the work group when the manager
// goes. Every member is for the GUI thread unless its comment says otherwise.
class ResourceManager
{
public:
    // cacheFolder: an existing folder ending in "/" that receives the picture files.
    explicit ResourceManager(const QString &cacheFolder);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager &) = delete;
    ResourceManager &operator=(const ResourceManager &) = delete;

    // Names the picture, records its display size (cm) and stores it; an empty URL when the file
    // cannot be written.
    virtual QUrl addResource(const QSizeF &sizeCm, const QImage &picture);

    bool contains(const QUrl &url) const;
    // False for a URL never handed out; otherwise true (no write of this manager is left pending
    // once its jobs have ended).
    bool waitFor(const QUrl &url) const;
    // The stored picture at its recorded display size; null for an unknown URL or a missing file.
    QImage image(const QUrl &url) const;
    // The stored PNG file unchanged; null for an unknown URL or a missing file.
    QImage readImage(const QUrl &url) const;
    // Writes the picture as the URL's PNG file: unchanged in scale mode 0; in scale mode 1 scaled
    // down to its display size at 300 dpi (whole pixels, aspect ratio ignored, smooth) when it
    // has more pixels than that, so that a printed picture stays sharp. False when the file
    // cannot be created or the PNG cannot be written completely. Any thread.
    bool storeImage(const QSizeF &sizeCm, const QImage &picture, const QUrl &url) const;
    // The two halves of storeImage: the PNG bytes of the picture as stored (empty when it cannot
    // be encoded), and the writing of such bytes as the URL's file. Any thread.
    QByteArray encodeForStorage(const QSizeF &sizeCm, const QImage &picture) const;
    static bool writeStoredFile(const QUrl &url, const QByteArray &png);

    // 1: pictures are stored at most at their print size (PDF output); 0: unchanged.
    int scaleMode() const { return m_scaleMode; }
    const QMap<QUrl, QSizeF> &resources() const { return m_resources; }

protected:
    void setScaleMode(int mode) { m_scaleMode = mode; }
    // A new URL in the cache folder from the process-wide counter, recorded with its size.
    QUrl newResource(const QSizeF &sizeCm);

private:
    QString m_cacheFolder;
    int m_scaleMode = 0;
    QMap<QUrl, QSizeF> m_resources;
};

} // namespace Orlune

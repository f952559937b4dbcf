#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <map>

namespace Orlune {

class AudioPicture;

// The object name under which the picture manager is found among the application's children.
QString audioPictureManagerName();

// The process-wide register of loaded pictures, keyed by picture id; it owns the pictures. It
// lives on the GUI thread and is not locked: the import task calls resetPictures and the report
// preparation calls picture from other threads only while the GUI thread waits for them.
class AudioPictureManager : public QObject
{
    Q_OBJECT
public:
    // A child of the application object, named audioPictureManagerName().
    AudioPictureManager();
    ~AudioPictureManager() override;

    // The manager among the application object's direct children, or null.
    static AudioPictureManager *find();

    // Replaces every picture by the given ones, in list order, and takes them over.
    void resetPictures(const QList<AudioPicture *> &pictures);
    void clear();
    void deletePicture(const QString &id);
    AudioPicture *picture(const QString &id) const;
    QString otherPictureIdByPath(const QString &path) const;

    QString currentPictureId() const { return m_currentId; }
    void setCurrentPictureId(const QString &id) { m_currentId = id; }

    // Display edits of one picture; an id that no picture has changes nothing.
    void setPellucidity(const QString &id, int percent);
    void setEnergyDbLimit(const QString &id, float limit);
    void setRemarkText(const QString &id, const QString &text);
    void setShowGrayImage(const QString &id, int on);

signals:
    void signalDataReset();
    void signalAddPic(const QString &id);
    void signalDeletePic(const QString &id);
    void signalClear();
    void signalCurImgCfgChanged(const QString &id);

private:
    std::map<QString, AudioPicture *> m_pictures;
    QString m_currentId;
};

} // namespace Orlune

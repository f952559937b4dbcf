#pragma once

#include "dovran/base/units/UnitsSystem.h"
#include "dovran/picture/PaletteId.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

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
    // A child of the application object, named audioPictureManagerName(). Its creator deletes it
    // before the application's release stops the worker threads, so that nothing queued for a
    // picture outlives it.
    AudioPictureManager();
    ~AudioPictureManager() override;

    // The manager among the application object's direct children, or null.
    static AudioPictureManager *find();

    // Replaces every picture by the given ones, in list order, and takes them over.
    void resetPictures(const QList<AudioPicture *> &pictures);
    void clear();
    void deletePicture(const QString &id);
    AudioPicture *picture(const QString &id) const;
    // A copy of the map from id to picture, ordered by id; the manager keeps owning the pictures.
    std::map<QString, AudioPicture *> pictures() const { return m_pictures; }
    QString otherPictureIdByPath(const QString &path) const;

    // Loads the picture's file again into a new picture under the same id, which replaces and
    // deletes the old one. False, with the old picture kept, when no picture has the id or the
    // file no longer loads. Emits nothing: the caller shows the picture.
    bool reloadPicture(const QString &id);

    // Runs the imaging again for the picture's lower limit (a failure is logged as "calc failed"
    // and the save goes on) and saves the picture into targetPath, which a failed save leaves as it
    // was. False when no picture has the id or the save fails; reason (when given) says why.
    bool savePicture(const QString &id, const QString &targetPath, QString *reason = nullptr);
    // The pictures whose edits no save has written yet, oldest capture first.
    QStringList unsavedPictureIds() const;

    // Converts the own gas price of every picture from a price per volume of one leaking unit to
    // one of the other, as the preference page converts the global "GasPrice": the price keeps its
    // worth. Called once per change of the leak-rate unit.
    void convertOwnGasPrices(UnitsSystem::LeakingUnit previous, UnitsSystem::LeakingUnit current);

    QString currentPictureId() const { return m_currentId; }
    void setCurrentPictureId(const QString &id) { m_currentId = id; }

    // Display edits of one picture; an id that no picture has changes nothing.
    void setPseudoColor(const QString &id, const PaletteId &palette);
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

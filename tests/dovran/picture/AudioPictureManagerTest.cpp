/*
 * Exercises the manager that owns AudioPicture objects by id: finding it, its ownership of
 * pictures, its display setters, the lookup by path and the hand-over from a worker thread.
 * Pictures come from newPicture or plain new and pass to the manager through resetPictures; the
 * tests then call one operation at a time and compare what SignalLog gathered since the last take.
 * Where a deletion is to be seen, a QPointer watches the picture, as it turns null when the object
 * dies. A QCoreApplication has to exist, because the manager becomes its child and the thread test
 * pumps its events.
 */
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Orlune;

namespace {

// The picture has no parent and no owner until resetPictures takes it over, so a caller has to
// pass it on. The id is assigned here because the manager keys pictures by id, and two with the
// empty id would displace each other.
AudioPicture *newPicture(const QString &path = QString())
{
    auto *p = new AudioPicture;
    p->assignNewId();
    p->setFilePath(path);
    return p;
}

// Records every signal of the manager in the order it came.
struct SignalLog
{
    // The connections name no context object, so each lambda runs directly inside the emitting
    // call and its entry is there when that call returns. The lambdas capture this, so a connected
    // log must not be copied or moved.
    explicit SignalLog(AudioPictureManager &m)
    {
        QObject::connect(&m, &AudioPictureManager::signalDataReset, [this] { names << "reset"; });
        QObject::connect(&m, &AudioPictureManager::signalAddPic, [this](const QString &id) { names << "add " + id; });
        QObject::connect(&m, &AudioPictureManager::signalDeletePic,
                         [this](const QString &id) { names << "delete " + id; });
        QObject::connect(&m, &AudioPictureManager::signalClear, [this] { names << "clear"; });
        QObject::connect(&m, &AudioPictureManager::signalCurImgCfgChanged,
                         [this](const QString &id) { names << "cfg " + id; });
    }
    // Empties the log as it reads it, so that each expectation sees only the signals since the
    // previous take.
    QStringList take()
    {
        const QStringList out = names;
        names.clear();
        return out;
    }
    QStringList names;
};

} // namespace

TEST(AudioPictureManager, IsFoundByNameAmongTheApplicationsChildren)
{
    EXPECT_EQ(audioPictureManagerName(), "AudioPictureManager");
    // Holds only while no other test in the process has left a manager alive.
    EXPECT_EQ(AudioPictureManager::find(), nullptr);
    {
        // The inner scope ends the manager's life early, so that the lookup can be repeated after
        // its destructor has taken it out of the application's children.
        AudioPictureManager m;
        EXPECT_EQ(m.parent(), QCoreApplication::instance());
        EXPECT_EQ(m.objectName(), "AudioPictureManager");
        EXPECT_EQ(AudioPictureManager::find(), &m);
        EXPECT_TRUE(m.currentPictureId().isEmpty());
    }
    EXPECT_EQ(AudioPictureManager::find(), nullptr);

    const QMetaObject &meta = AudioPictureManager::staticMetaObject;
    QStringList signalNames;
    // Starting at methodOffset skips the signals inherited from QObject, such as destroyed. The
    // rest come in the order of their declaration and with normalised signatures, where a const
    // QString & reads as QString, so adding, renaming or reordering a signal changes this list.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            signalNames << meta.method(i).methodSignature();
    }
    EXPECT_EQ(signalNames, QStringList({"signalDataReset()", "signalAddPic(QString)", "signalDeletePic(QString)",
                                        "signalClear()", "signalCurImgCfgChanged(QString)"}));
}

TEST(AudioPictureManager, ResetClearAndDeleteOwnThePictures)
{
    AudioPictureManager m;
    SignalLog log(m);
    m.clear();
    EXPECT_TRUE(log.take().isEmpty()) << "clearing an empty manager says nothing";

    QPointer<AudioPicture> a = newPicture("/pics/a.jpeg");
    QPointer<AudioPicture> b = newPicture("/pics/b.jpeg");
    // The manager is still empty, so the reset has nothing to clear and sends one signal. The
    // later reset, which finds a picture in place, sends "clear" before "reset".
    m.resetPictures({a, b});
    EXPECT_EQ(log.take(), QStringList({"reset"}));
    EXPECT_EQ(m.picture(a->id()), a.data());
    EXPECT_EQ(m.picture(b->id()), b.data());
    EXPECT_EQ(m.picture("{nothing}"), nullptr);

    // The id is copied first, since b is null once the picture is deleted and could no longer be
    // asked for it.
    const QString bId = b->id();
    m.deletePicture("{nothing}");
    EXPECT_TRUE(log.take().isEmpty());
    m.deletePicture(bId);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(m.picture(bId), nullptr);
    EXPECT_EQ(log.take(), QStringList({"delete " + bId}));

    QPointer<AudioPicture> c = newPicture();
    m.resetPictures({c});
    EXPECT_TRUE(a.isNull()) << "a reset deletes the pictures it replaces";
    EXPECT_EQ(log.take(), QStringList({"clear", "reset"}));

    m.clear();
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(log.take(), QStringList({"clear"}));
}

TEST(AudioPictureManager, DestructionAndDuplicateIdsLeakNoPicture)
{
    // Declared outside the inner scope so that it can still be looked at after the manager is
    // gone.
    QPointer<AudioPicture> kept;
    {
        AudioPictureManager m;
        // Two pictures that were never given an id share the empty one: the later takes the
        // place and the earlier is not left behind. The same pointer twice is kept once.
        QPointer<AudioPicture> displaced = new AudioPicture;
        kept = new AudioPicture;
        m.resetPictures({displaced, kept, kept});
        EXPECT_TRUE(displaced.isNull());
        EXPECT_FALSE(kept.isNull());
        EXPECT_EQ(m.picture(QString()), kept.data());
    }
    EXPECT_TRUE(kept.isNull()) << "the manager deletes its pictures when it goes";
}

// Three rules are told apart: palette and opacity signal for known and unknown ids alike, the grey
// switch signals only for a known id, and the remark is stored without a signal. Each stored value
// also raises its own changed flag to 1, which tells a value set here from one that was never
// touched.
TEST(AudioPictureManager, DisplaySettersFollowTheirSignalRules)
{
    AudioPictureManager m;
    AudioPicture *p = newPicture();
    const QString id = p->id();
    m.resetPictures({p});
    SignalLog log(m);

    m.setPseudoColor("{unknown}", PaletteTiehong2);
    EXPECT_EQ(log.take(), QStringList({"cfg {unknown}"})) << "the palette speaks even for an unknown id";
    m.setPseudoColor(id, PaletteTiehong2);
    EXPECT_EQ(p->curImgCfg().paletteChanged, 1);
    EXPECT_EQ(p->curImgCfg().palette, PaletteTiehong2);
    EXPECT_EQ(log.take(), QStringList({"cfg " + id}));

    m.setPellucidity("{unknown}", 40);
    EXPECT_EQ(log.take(), QStringList({"cfg {unknown}"})) << "opacity speaks even for an unknown id";
    // 300 does not fit a byte, so 300 - 256 = 44 is what remains.
    m.setPellucidity(id, 300);
    EXPECT_EQ(p->curImgCfg().opacityChanged, 1);
    EXPECT_EQ(p->curImgCfg().opacity, 300 % 256) << "stored as a byte";
    EXPECT_EQ(log.take(), QStringList({"cfg " + id}));

    m.setShowGrayImage("{unknown}", 1);
    EXPECT_TRUE(log.take().isEmpty());
    m.setShowGrayImage(id, 1);
    EXPECT_EQ(p->curImgCfg().grayChanged, 1);
    EXPECT_EQ(p->curImgCfg().gray, 1);
    EXPECT_EQ(log.take(), QStringList({"cfg " + id}));

    m.setRemarkText(id, "checked");
    m.setRemarkText("{unknown}", "x");
    EXPECT_EQ(p->curImgCfg().remarkChanged, 1);
    EXPECT_EQ(p->curImgCfg().remark, "checked");
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(AudioPictureManager, LowerLimitChangesOnlyByATenthOfADecibel)
{
    AudioPictureManager m;
    AudioPicture *p = newPicture();
    const QString id = p->id();
    m.resetPictures({p});
    SignalLog log(m);
    // A fresh picture's file lower limit is 0 dB.
    m.setEnergyDbLimit(id, 0.05f);
    EXPECT_EQ(p->curImgCfg().lowerLimitChanged, 0);
    EXPECT_TRUE(log.take().isEmpty());
    // Exactly a tenth away from 0 dB already counts as a change, while the 0.05 before it did not.
    m.setEnergyDbLimit(id, -0.1f);
    EXPECT_EQ(p->curImgCfg().lowerLimitChanged, 1);
    EXPECT_EQ(p->curImgCfg().lowerLimit, -0.1f);
    EXPECT_EQ(log.take(), QStringList({"cfg " + id}));
    // 0.12 dB away from the stored -0.1, so the change is taken and signalled. As 0.02 lies within
    // a tenth of the file's 0 dB, 0.0 is stored in its place.
    m.setEnergyDbLimit(id, 0.02f);
    EXPECT_EQ(p->curImgCfg().lowerLimitChanged, 1) << "the flag stays";
    EXPECT_EQ(p->curImgCfg().lowerLimit, 0.0f) << "a value near the file's limit stores the file's limit";
    EXPECT_EQ(log.take(), QStringList({"cfg " + id}));
    m.setEnergyDbLimit("{unknown}", 5);
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(AudioPictureManager, OtherPictureByPathNeverAnswersTheCurrentOne)
{
    AudioPictureManager m;
    AudioPicture *a = newPicture("/pics/same.jpeg");
    AudioPicture *b = newPicture("/pics/same.jpeg");
    AudioPicture *c = newPicture("/pics/other.jpeg");
    m.resetPictures({a, b, c});
    // Ids are random, so the order of creation says nothing about the order in the map. The
    // smaller id is the one the lookup meets first.
    const QString first = std::min(a->id(), b->id());
    const QString second = std::max(a->id(), b->id());

    EXPECT_EQ(m.otherPictureIdByPath("/pics/same.jpeg"), first) << "the first in map order";
    m.setCurrentPictureId(first);
    EXPECT_EQ(m.otherPictureIdByPath("/pics/same.jpeg"), second);
    // With c current, the only picture at its path is the one that is left out, so the answer is
    // empty.
    m.setCurrentPictureId(c->id());
    EXPECT_TRUE(m.otherPictureIdByPath("/pics/other.jpeg").isEmpty());
    EXPECT_TRUE(m.otherPictureIdByPath("/PICS/same.jpeg").isEmpty()) << "paths compare case-sensitively";
}

TEST(AudioPictureManager, ResetFromTheImportThreadHandsThePicturesToTheGuiThread)
{
    AudioPictureManager m;
    QObject receiver;
    int resetsOnGui = 0;
    // The receiver lives in the GUI thread and serves as the connection's context, so an emission
    // from another thread is queued for it. The comparison adds 1 only when the slot really runs
    // in that thread.
    QObject::connect(&m, &AudioPictureManager::signalDataReset, &receiver, [&] {
        resetsOnGui += QThread::currentThread() == receiver.thread();
    });
    QPointer<AudioPicture> built;
    // The lambda captures locals by reference, so the thread has to end before they are read; the
    // wait below sees to that.
    std::unique_ptr<QThread> task(QThread::create([&] {
        AudioPicture *p = newPicture();
        built = p;
        m.resetPictures({p});
    }));
    task->start();
    ASSERT_TRUE(task->wait(10000));
    ASSERT_FALSE(built.isNull());
    // Qt lets an object be moved only out of the thread it lives in, so the move has to happen
    // inside resetPictures while the worker still runs. Without it the picture would belong to a
    // finished thread and receive no events.
    EXPECT_EQ(built->thread(), QThread::currentThread());
    EXPECT_EQ(resetsOnGui, 0) << "the signal reaches the GUI thread as a queued call";
    // Delivers the queued signal, which until now has only been waiting in this thread's event
    // queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(resetsOnGui, 1);
    m.clear();
    EXPECT_TRUE(built.isNull());
}

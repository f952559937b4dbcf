#include "dovran/report/batch/PictureFilesAhead.h"
#include "cplusplusx/BackgroundWorkGroup.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Orlune;

namespace {

// A picture file of its own size and colour, in the format of its suffix.
QString writePicture(const QTemporaryDir &dir, const QString &name, int width, QColor colour)
{
    QImage image(width, width / 2 + 3, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

} // namespace

// Each page takes the pictures it asked for, in any order, as a decode here would make them:
// decoded by the pool or, when its job has not started (or there is no pool), by the taker; a
// file asked for twice, one never asked for, one that is not a picture and one that is missing
// included. A forgotten page's decodes are not waited for.
TEST(PictureFilesAhead, EachPageTakesItsFilesAsDecodedHere)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 24; ++i)
        files << writePicture(dir, QStringLiteral("p%1.%2").arg(i).arg(i % 2 ? "jpg" : "png"), 40 + i,
                              QColor::fromHsv(15 * i, 200, 200));
    const QString broken = dir.filePath("broken.jpg");
    QFile text(broken);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    const QString missing = dir.filePath("missing.jpg");

    for (const bool withPool : {true, false}) {
        SCOPED_TRACE(withPool ? "with the worker pool" : "without one");
        std::optional<cplusplusx::BackgroundWorkGroup> pool;
        if (withPool && !cplusplusx::BackgroundWorkGroup::instance)
            pool.emplace(3);
        if (!withPool && cplusplusx::BackgroundWorkGroup::instance)
            continue;
        PictureFilesAhead ahead;
        for (int page = 0; page < 6; ++page)
            ahead.request(page, files.mid(4 * page, 4));
        ahead.request(6, {files[0], files[0], broken, missing});
        ahead.request(7, files.mid(0, 8));
        ahead.forget(7);
        for (int page = 0; page < 6; ++page) {
            // Backwards: the order of the page's cells is the template's, not the request's.
            for (int k = 3; k >= 0; --k) {
                const QString &path = files[4 * page + k];
                const QImage taken = ahead.take(page, path);
                ASSERT_FALSE(taken.isNull()) << path.toStdString();
                EXPECT_EQ(taken, PictureUnitItem::decodePictureFile(path)) << path.toStdString();
            }
            ahead.forget(page);
        }
        EXPECT_EQ(ahead.take(6, files[0]), PictureUnitItem::decodePictureFile(files[0]));
        EXPECT_EQ(ahead.take(6, files[0]), PictureUnitItem::decodePictureFile(files[0])) << "asked for twice";
        EXPECT_EQ(ahead.take(6, files[5]), PictureUnitItem::decodePictureFile(files[5])) << "never asked for";
        EXPECT_TRUE(ahead.take(6, broken).isNull());
        EXPECT_TRUE(ahead.take(6, missing).isNull());
        EXPECT_EQ(ahead.take(7, files[1]), PictureUnitItem::decodePictureFile(files[1]))
            << "after its page was forgotten";
    }
}

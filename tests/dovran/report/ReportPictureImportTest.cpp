// A picture cell of the report editor takes the picture file that the person chooses after a
// double click; a file without a readable picture is refused and the cell keeps its picture.
#include "ShownEditor.h"
#include "support/ModalScript.h"

#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItemV2.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

class ReportPictureImportTest : public ShownEditor
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShownEditor::SetUp());
        entry = new ContentPageEntryItem(new ContentPageItemObj(true));
        editor.navigator()->appendEntryItem(entry);
        cell = new PictureUnitItemV2;
        entry->pageItem()->lineAt(0)->appendCell(cell);
        cell->setRect(QRectF(0, 0, 20 * 26, 6 * 58), true);
        editor.navigator()->scene()->clearSelection();
        entry->setSelected(true);
        QApplication::processEvents();
        reportModified = false;
    }
    // A PNG of one colour, written by Qt's encoder.
    QString writePicture(const QString &name, QColor colour)
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = files.filePath(name);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    // Double-clicks the cell and answers the file dialog with path (empty: cancels); a message
    // that follows is confirmed and its text kept.
    void doubleClickAndChoose(const QString &path)
    {
        ModalScript answers({
            [path](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                ASSERT_NE(dialog, nullptr);
                if (path.isEmpty()) {
                    QTimer::singleShot(0, dialog, &QDialog::reject);
                    return;
                }
                dialog->selectFile(path);
                QTimer::singleShot(0, dialog, &QDialog::accept);
            },
            [this](QWidget *modal) {
                auto *message = qobject_cast<Zorvik::CModalTipDialog *>(modal);
                ASSERT_NE(message, nullptr);
                messages << message->windowTitle() + " | " + message->text();
                QTimer::singleShot(0, message, &QDialog::accept);
            },
        });
        QGraphicsView *view = editor.form().pWorkPreview;
        const QPoint at = view->mapFromScene(cell->parentItem()->mapToScene(cell->rect().center()));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    QRgb middlePixelOfExport() const
    {
        const QImage exported = cell->exportPicture();
        return exported.pixel(exported.width() / 2, exported.height() / 2);
    }

    QTemporaryDir files;
    ContentPageEntryItem *entry = nullptr;
    PictureUnitItemV2 *cell = nullptr;
    QStringList messages;
};

} // namespace

TEST_F(ReportPictureImportTest, DoubleClickShowsTheChosenPicture)
{
    const QString red = writePicture("red.png", QColor(200, 30, 30));
    doubleClickAndChoose(red);
    EXPECT_EQ(cell->picturePath(), red);
    EXPECT_TRUE(cell->hasPicture());
    EXPECT_EQ(cell->shownName(), "red.png");
    EXPECT_EQ(middlePixelOfExport(), qRgb(200, 30, 30));
    EXPECT_TRUE(reportModified);

    const QString blue = writePicture("blue.png", QColor(20, 40, 220));
    doubleClickAndChoose(blue);
    EXPECT_EQ(cell->picturePath(), blue) << "another choice replaces the picture";
    EXPECT_EQ(middlePixelOfExport(), qRgb(20, 40, 220));
}

TEST_F(ReportPictureImportTest, CancelOrAFileWithoutPictureKeepsThePicture)
{
    const QString red = writePicture("red.png", QColor(200, 30, 30));
    doubleClickAndChoose(red);
    ASSERT_TRUE(cell->hasPicture());

    doubleClickAndChoose(QString());
    EXPECT_EQ(cell->picturePath(), red) << "cancelled";

    const QString notAPicture = files.filePath("notes.png");
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    doubleClickAndChoose(notAPicture);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.first(), "Picture not loaded | The file notes.png holds no picture that can be read.");
    EXPECT_EQ(cell->picturePath(), red);
    EXPECT_TRUE(cell->hasPicture());
    EXPECT_EQ(middlePixelOfExport(), qRgb(200, 30, 30));
}

// The page's thumbnail in the navigator shows the picture placed on the page, named under it; it
// stayed "No picture" on a page made from a template, whose pictures sit in picture cells.
TEST_F(ReportPictureImportTest, ThePagesThumbnailShowsThePlacedPicture)
{
    EXPECT_TRUE(entry->displayPixmap().isNull());
    doubleClickAndChoose(writePicture("green.png", QColor(30, 180, 40)));
    ASSERT_TRUE(cell->hasPicture());
    EXPECT_EQ(entry->title(), "green.png");
    const QImage thumbnail = entry->displayPixmap().toImage();
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2), qRgb(30, 180, 40));
}

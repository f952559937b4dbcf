/*
 * Checks the export dialog's rules by setting its fields, calling accept() and looking at the
 * result, the stored settings and the files on disk. The fixture resets the settings and the logo
 * folder before each test, because a new dialog takes its folder and logo list from them; some
 * tests build a second dialog to see what was remembered. Free space and write permission come
 * from a scripted probe, so they don't depend on the machine. Where accept() asks a question, a
 * timer queued beforehand answers it, as the call blocks until then.
 */
#include "dovran/app/record/UserDataRecord.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/report/ExportDocumentDialog.h"
#include "dovran/report/LogoItemDelegate.h"
#include "dovran/report/ReportLogoFolder.h"
#include "dovran/report/writer/ReportResources.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/Controls.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// An entry that reports whatever type it is given, which lets the tests fill a container with
// covers and content pages cheaply. Types known to the base class still match, so code asking for
// a general kind of entry finds it as well.
class KindEntry : public EntryItem
{
public:
    explicit KindEntry(int type) : EntryItem(QSizeF(82, 112), new PixmapEntity), m_type(type) {}
    int type() const override { return m_type; }
    bool isTypeOf(int type) const override { return type == m_type || EntryItem::isTypeOf(type); }

private:
    int m_type;
};

// The dialog's text of a translation id, in whatever language the test run loaded.
QString shown(const char *id) { return QCoreApplication::translate("Orlune::ExportDocumentDialog", id); }

// Eight digits, such as 20260309. Together with the underscore before it, the date takes nine
// characters of a proposed name.
QString today() { return QDate::currentDate().toString("yyyyMMdd"); }

// A navigator with an optional cover whose last text cell holds coverText, and content pages.
struct Navigator {
    EntryContainer container;
    Navigator(const QString &coverText, int contentPages)
    {
        // A null string means no cover at all. An empty but non-null string would still add a
        // cover, one with an empty title.
        if (!coverText.isNull()) {
            auto *cover = new KindEntry(CoverEntryItemType);
            auto *page = new ContentPageItemObj;
            auto *cell = new TextUnitItem(20, 1, 4);
            page->lineAt(0)->appendCell(cell);
            cell->setText(coverText);
            cover->setPageItem(page);
            container.appendEntryItem(cover);
        }
        for (int i = 0; i < contentPages; ++i)
            container.appendEntryItem(new KindEntry(ContentPageEntryItemType));
    }
};

// The folder argument is ignored, so the answers are the same for whatever path the dialog asks
// about. Both values are captured by copy and stay valid after this function returns.
ExportFolderProbe scriptedProbe(bool writable, qint64 bytes)
{
    ExportFolderProbe probe;
    probe.isWritable = [writable](const QString &) { return writable; };
    probe.bytesAvailable = [bytes](const QString &) { return bytes; };
    return probe;
}

// Answers the next modal message dialog (confirm or cancel) and records its text.
void answerNextTip(bool confirm, QString *seen)
{
    // Must be called before accept(): the modal dialog runs its own event loop, and that loop
    // fires this timer. If no tip is up yet, the function queues itself again, so call it only
    // when a tip is expected, and keep the string behind seen alive until the answer is given.
    QTimer::singleShot(0, [confirm, seen] {
        auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerNextTip(confirm, seen);
            return;
        }
        *seen = dialog->text();
        confirm ? dialog->accept() : dialog->reject();
    });
}

void chooseFormat(ExportDocumentDialog &dialog, int code)
{
    // Finds the row by its format code, so the tests don't depend on the order of the formats in
    // the list.
    dialog.pFormatComboBox->setCurrentIndex(dialog.pFormatComboBox->findData(code, Qt::UserRole));
}

// One plain colour per picture: different colours give different file bytes, and with them
// different names in the logo folder.
QString writeLogo(const QString &path, QColor colour)
{
    QImage logo(64, 16, QImage::Format_RGB32);
    logo.fill(colour);
    EXPECT_TRUE(logo.save(path)) << path.toStdString();
    return path;
}

QStringList listedLogos(ExportDocumentDialog &dialog)
{
    QStringList paths;
    // Row 0 is the built-in logo; the added ones follow in the order of the stored list.
    for (int row = 0; row < dialog.logoModel()->rowCount(); ++row)
        paths << dialog.logoModel()->item(row)->data(Qt::UserRole).toString();
    return paths;
}

// Clicks the delete icon of a row through the delegate, as the drop-down list would.
bool clickDeleteIcon(ExportDocumentDialog &dialog, int row)
{
    // The row's rectangle is made up, because the icon's place is derived from it alone and no
    // list has to be open. The result tells whether the delegate handled the click.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 240, 32);
    const QPoint inside = LogoItemDelegate::deleteIconRect(option.rect).center();
    QMouseEvent press(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    const QModelIndex index = dialog.logoModel()->index(row, 0);
    return dialog.logoDelegate()->editorEvent(&press, dialog.logoModel(), option, index);
}

class ExportDocumentDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureReportResources();
        ASSERT_TRUE(folder.isValid());
        // Settings and logo folder outlive a single test. Without this reset, logos added by an
        // earlier test would shift the row numbers that the logo tests rely on.
        LocationsSetting().setAllReportLogoPaths(QString());
        LocationsSetting().setCurReportLogoPath(QString());
        QDir(ReportLogoFolder::path()).removeRecursively();
        UserDataRecord().setValue(UserDataRecord::kExportReportPath, folder.path());
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(ExportDocumentDialogTest, DefaultNameRules)
{
    struct Case {
        const char *what;
        QString cover;
        QString title;
        QString expected;
    };
    // A usable cover title comes first, then the dialog's title with each forbidden character
    // turned into one underscore: "PD/Report:1" becomes "PD_Report_1" before the date is added.
    // For the long title, 55 characters, the underscore and eight digits make exactly 64.
    const Case cases[] = {
        {"no cover: the title", QString(), "Gas leak report", "Gas leak report_" + today()},
        {"a cover title without forbidden characters wins over a title with ':'", "Plant 7 survey",
         "Report: leaks", "Plant 7 survey_" + today()},
        {"a cover title with '/' falls back to the title", "North/South", "Report", "Report_" + today()},
        {"a translated title with '/' and ':' is sanitised", QString(), "PD/Report:1", "PD_Report_1_" + today()},
        {"every forbidden character is replaced", QString(), "a/b\\c:d*e?f\"g|h<i>j%k",
         "a_b_c_d_e_f_g_h_i_j_k_" + today()},
        {"a long title is cut so that the name stays in the validator's bound", QString(), QString(80, 'x'),
         QString(64 - 9, 'x') + "_" + today()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the dialog, so it is destroyed after it; the dialog works on a pointer
        // to this container.
        Navigator navigator(c.cover, 0);
        ExportDocumentDialog dialog(nullptr, &navigator.container);
        dialog.setTitleAndDefaultName(c.title);
        // Cleaning applies to the proposed file name alone, the title keeps its characters.
        EXPECT_EQ(dialog.title(), c.title);
        EXPECT_EQ(dialog.pDocNameLineEdit->text(), c.expected);
    }
}

TEST_F(ExportDocumentDialogTest, TypingCannotEnterAForbiddenCharacter)
{
    ExportDocumentDialog dialog(nullptr, nullptr);
    dialog.setTitleAndDefaultName("R");
    dialog.pDocNameLineEdit->clear();
    // Key presses pass through the field's validator, which drops '/' and ':' one by one and keeps
    // the rest. Text put in by setText() does not take this way, which is why accept() has to
    // check the name again.
    QTest::keyClicks(dialog.pDocNameLineEdit, "ab/c:d");
    EXPECT_EQ(dialog.pDocNameLineEdit->text(), "abcd");
}

TEST_F(ExportDocumentDialogTest, DocumentPathJoinsFolderTrimmedNameAndSuffix)
{
    ExportDocumentDialog dialog(nullptr, nullptr);
    dialog.pFilePathLineEdit->setText(folder.path() + "/Out");
    dialog.pDocNameLineEdit->setText("  Report  ");
    chooseFormat(dialog, ExportDocumentDialog::PdfFormat);
    EXPECT_EQ(dialog.documentPath(), folder.path() + "/Out/Report.pdf");
    chooseFormat(dialog, ExportDocumentDialog::OdtFormat);
    EXPECT_EQ(dialog.documentPath(), folder.path() + "/Out/Report.odt");
}

TEST_F(ExportDocumentDialogTest, RefusalsKeepTheDialogOpenWithTheirTip)
{
    struct Case {
        const char *what;
        QString name;
        QString folderText;
        ExportFolderProbe probe;
        const char *tip;
    };
    const QString here = folder.path();
    // Each case breaks one condition and leaves the others good; 1 << 30 bytes is one GiB, far
    // above the limit. 0x9FFFFF is 10485759, one byte short of 10 MiB, and is the largest refused
    // amount, as the acceptance test passes with 0xA00000. Unknown space, reported as -1, counts
    // as too little.
    const Case cases[] = {
        {"blank name", "   ", here, scriptedProbe(true, 1 << 30), "CannotBeEmpty"},
        {"a name set from outside with '/' is re-checked", "../evil", here, scriptedProbe(true, 1 << 30),
         "NameHasForbiddenCharacters"},
        {"no folder", "Report", "", scriptedProbe(true, 1 << 30), "CannotBeEmpty"},
        {"only the last level is created", "Report", here + "/missing/deeper", scriptedProbe(true, 1 << 30),
         "KUIRSmftAqGiqiBO"},
        {"not writable", "Report", here, scriptedProbe(false, 1 << 30), "DirectoryWritesWithovNBIbbtM"},
        {"exactly 0x9FFFFF bytes free", "Report", here, scriptedProbe(true, 0x9FFFFF),
         "InsufficientDiskSpacevbnDqtcm"},
        {"free space unknown", "Report", here, scriptedProbe(true, -1), "InsufficientDiskSpacevbnDqtcm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExportDocumentDialog dialog(nullptr, nullptr);
        dialog.setFolderProbe(c.probe);
        dialog.pDocNameLineEdit->setText(c.name);
        dialog.pFilePathLineEdit->setText(c.folderText);
        QSignalSpy refused(&dialog, &ExportDocumentDialog::signalInputRefused);
        // Shown first, so that being visible after accept() proves the dialog stayed open.
        dialog.show();
        dialog.accept();
        // A single signal: the first broken rule ends the check. Its second argument carries the
        // translated tip.
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.first().at(1).toString(), shown(c.tip));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
    }
    // The refused path lacked two levels, and the refusal must not leave the upper one behind.
    EXPECT_FALSE(QDir(here + "/missing").exists());
}

TEST_F(ExportDocumentDialogTest, PdfStopsAtThreeHundredContentPagesOdtDoesNot)
{
    struct Case {
        int pages;
        int format;
        bool accepted;
    };
    // Both sides of the limit: 300 pages still pass as PDF, 301 do not, and the same 301 pass as
    // OpenDocument text.
    const Case cases[] = {{301, ExportDocumentDialog::PdfFormat, false},
                          {300, ExportDocumentDialog::PdfFormat, true},
                          {301, ExportDocumentDialog::OdtFormat, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, format " << c.format);
        Navigator navigator(QString(), c.pages);
        ExportDocumentDialog dialog(nullptr, &navigator.container);
        dialog.setFolderProbe(scriptedProbe(true, 1 << 30));
        dialog.setTitleAndDefaultName("Pages");
        chooseFormat(dialog, c.format);
        // A file left at this path would bring up the overwrite question, which nobody answers in
        // the accepted cases, and accept() would hang.
        QFile::remove(dialog.documentPath());
        QString tip;
        if (!c.accepted)
            answerNextTip(true, &tip);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(tip, c.accepted ? "" : shown("PDF Only Support 256Msg"));
    }
}

// The open test must not leave an empty file that looks like a report should the export fail.
TEST_F(ExportDocumentDialogTest, AcceptanceTestsTheFileLeavesNoneBehindAndRemembersTheChoice)
{
    ExportDocumentDialog dialog(nullptr, nullptr);
    dialog.setFolderProbe(scriptedProbe(true, 0xA00000));
    // Just the last level is missing here, so the dialog creates it.
    const QString target = folder.path() + "/new";
    dialog.pFilePathLineEdit->setText(QDir::toNativeSeparators(target));
    dialog.pDocNameLineEdit->setText(" Survey ");
    chooseFormat(dialog, ExportDocumentDialog::PdfFormat);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(target).isDir());
    // Hidden entries are listed too, so a leftover test file would be noticed under any name.
    EXPECT_TRUE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    UserDataRecord record;
    EXPECT_EQ(record.value(UserDataRecord::kReportName).toString(), "Survey");
    EXPECT_EQ(record.reportFormat(), ExportDocumentDialog::PdfFormat);
    // The field was filled with native separators, while the record holds the path with forward
    // slashes.
    EXPECT_EQ(record.exportReportPath(), target);

    ExportDocumentDialog next(nullptr, nullptr);
    EXPECT_EQ(next.pFormatComboBox->currentData(Qt::UserRole).toInt(), ExportDocumentDialog::PdfFormat);
    EXPECT_EQ(QDir::fromNativeSeparators(next.pFilePathLineEdit->text()), target);
}

TEST_F(ExportDocumentDialogTest, AnExistingFileIsReplacedOnlyWhenConfirmed)
{
    const QString path = folder.path() + "/Old.odt";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    // Cancelling comes first, then confirming, both on the same file. It must survive both rounds
    // with its content, since accept() merely settles the choice and the report is written later.
    for (const bool confirm : {false, true}) {
        ExportDocumentDialog dialog(nullptr, nullptr);
        dialog.setFolderProbe(scriptedProbe(true, 1 << 30));
        dialog.pFilePathLineEdit->setText(folder.path());
        dialog.pDocNameLineEdit->setText("Old");
        chooseFormat(dialog, ExportDocumentDialog::OdtFormat);
        QString question;
        answerNextTip(confirm, &question);
        dialog.accept();
        EXPECT_EQ(question, shown("TheFileAlreadyExistselsWvfIh"));
        EXPECT_EQ(dialog.result() == QDialog::Accepted, confirm);
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept") << "the check opens the file but writes nothing";
}

TEST_F(ExportDocumentDialogTest, LogosAreCopiedUnderTheirMd5AndAddedOnce)
{
    const QString red = writeLogo(folder.path() + "/red.png", Qt::red);
    // Same bytes under another name. The copy in the logo folder is named after the content, so
    // this file leads to a logo already listed and is refused.
    QFile::copy(red, folder.path() + "/same-red.png");
    QFile notPicture(folder.path() + "/text.png");
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("no picture here");
    notPicture.close();

    ExportDocumentDialog dialog(nullptr, nullptr);
    ASSERT_EQ(listedLogos(dialog), QStringList{kDefaultReportLogo});
    ASSERT_TRUE(dialog.addLogo(red));
    QFile bytes(red);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QString copy = ReportLogoFolder::path() + ReportLogoFolder::fileNameFor(bytes.readAll(), "png");
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(listedLogos(dialog), (QStringList{kDefaultReportLogo, copy}));
    EXPECT_EQ(dialog.logoCombox->currentIndex(), 1);
    EXPECT_EQ(LocationsSetting().curReportLogoPath(), copy);
    // Each stored path is followed by '|', the last one too. The built-in logo is in the dialog's
    // list but not in this setting.
    EXPECT_EQ(LocationsSetting().allReportLogoPaths(), copy + "|");

    EXPECT_FALSE(dialog.addLogo(folder.path() + "/same-red.png"));
    auto *bar = dialog.findChild<Zorvik::CNomalMessage *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->msgText(), shown("BeAdded"));
    EXPECT_EQ(bar->state(), 2);
    EXPECT_FALSE(dialog.addLogo(notPicture.fileName()));
    EXPECT_EQ(bar->msgText(), shown("AddingFailed"));
    EXPECT_EQ(dialog.logoModel()->rowCount(), 2);

    const QString blue = writeLogo(folder.path() + "/blue.png", Qt::blue);
    ASSERT_TRUE(dialog.addLogo(blue));
    ExportDocumentDialog reopened(nullptr, nullptr);
    EXPECT_EQ(listedLogos(reopened), listedLogos(dialog));
    EXPECT_EQ(reopened.logoCombox->currentIndex(), 2) << "the current logo is selected again";
}

TEST_F(ExportDocumentDialogTest, RemovingALogoDeletesOnlyFilesInsideTheLogoFolder)
{
    const QString outside = writeLogo(folder.path() + "/outside.png", Qt::green);
    const QString inside = ReportLogoFolder::path() + "in.png";
    QDir().mkpath(ReportLogoFolder::path());
    writeLogo(inside, Qt::yellow);
    // The text starts with the logo folder's path but '..' leads out of it again, so comparing the
    // beginnings of the paths would wrongly take the file as inside.
    const QString sneaky = ReportLogoFolder::path() + "../outside-too.png";
    writeLogo(folder.path() + "/outside-too.png", Qt::cyan);
    QFile::copy(folder.path() + "/outside-too.png", QFileInfo(sneaky).absoluteFilePath());
    // Gives the rows 0 built-in, 1 outside, 2 inside and 3 sneaky, which is why the current logo
    // is expected at index 2.
    LocationsSetting().setAllReportLogoPaths(outside + "|" + inside + "|" + sneaky + "|");
    LocationsSetting().setCurReportLogoPath(inside);

    ExportDocumentDialog dialog(nullptr, nullptr);
    ASSERT_EQ(dialog.logoModel()->rowCount(), 4);
    EXPECT_EQ(dialog.logoCombox->currentIndex(), 2);
    EXPECT_FALSE(clickDeleteIcon(dialog, 0)) << "the built-in logo cannot be removed";
    EXPECT_FALSE(LogoItemDelegate::isRemovable(dialog.logoModel()->index(0, 0)));

    QSignalSpy removed(dialog.logoDelegate(), &LogoItemDelegate::signalRemove);
    ASSERT_TRUE(clickDeleteIcon(dialog, 1));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "a logo outside the logo folder only leaves the list";
    // Rows move up after each removal. With outside gone, row 2 is sneaky; once that is gone too,
    // row 1 is inside, the one file that may be deleted.
    ASSERT_TRUE(clickDeleteIcon(dialog, 2));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(sneaky).absoluteFilePath())) << "'..' does not lead into the folder";
    ASSERT_TRUE(clickDeleteIcon(dialog, 1));
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_EQ(removed.size(), 3);
    EXPECT_EQ(listedLogos(dialog), QStringList{kDefaultReportLogo});
    EXPECT_EQ(LocationsSetting().allReportLogoPaths(), "");
    EXPECT_EQ(LocationsSetting().curReportLogoPath(), kDefaultReportLogo)
        << "removing the selected logo selects another and stores it";
    // This copy lies next to the logo folder, where neither the temporary folder nor the reset in
    // SetUp() would remove it.
    QFile::remove(QFileInfo(sneaky).absoluteFilePath());
}

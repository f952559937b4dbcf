// The figures of gas-leak pictures on their whole road. Sample pictures and a few edited on the
// analysis page are imported into the analysis window; for each, what the analysis page shows must
// be what a batch report exported as PDF says (read by poppler's pdftotext) and what the page shows
// again for the saved file once the loader has read it back: the same numbers with the same units.
#include "ReportExportSupport.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/report/ExportDocumentDialog.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/shell/GroupSeparatorLineEdit.h"
#include "dovran/workspace/AnalysisDockWidget.h"
#include "dovran/workspace/AudioFileListView.h"
#include "dovran/workspace/AudioFileListViewModel.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/AudioPicturesSortProxyModel.h"
#include "dovran/workspace/MainDockWidget.h"
#include "dovran/workspace/ReportEditorEntry.h"
#include "dovran/workspace/TopToolWidget.h"
#include "support/AcousticPictureBuilder.h"
#include "support/EnglishCatalogue.h"
#include "support/SamplePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Orlune;

namespace {

// What a person reads about one picture, each a number with its unit as the text shows it.
struct Figures
{
    // pageFigures() and reportFigures() fill these by position, so a new or moved field has to
    // change in both. An empty text means that the page hides the figure or the report has no such
    // row.
    QString rate, level, cost, co2, distance, pressure;
};

std::ostream &operator<<(std::ostream &out, const Figures &f)
{
    return out << "rate '" << f.rate.toStdString() << "', level '" << f.level.toStdString() << "', cost '"
               << f.cost.toStdString() << "', CO2 '" << f.co2.toStdString() << "', distance '"
               << f.distance.toStdString() << "', pressure '" << f.pressure.toStdString() << "'";
}

// One picture of the check: a file of the fixture builder and what the person does on the page.
struct Picture
{
    // Serves as the file name without its suffix, as the key that finds the picture's id after an
    // import, and as the text that finds its page in the report.
    QString name;
    keldratest::SamplePictureOptions options;
    // Left empty for a picture that is checked as it was imported; otherwise it runs once the
    // picture is the current one.
    std::function<void(AnalysisDockWidget &)> edit;
    bool ownPrice = false; // the file has no place for a picture's own price
};

// Units and prices in the settings for one run.
struct Settings
{
    const char *name;
    int leakingUnit, lengthUnit, pressureUnit, calcPeriod;
};

// GoogleTest finds this by argument type and prints the name of the run instead of the raw bytes
// of the parameter.
void PrintTo(const Settings &settings, std::ostream *out) { *out << settings.name; }

QString label(QWidget &page, const char *name)
{
    auto *shown = page.findChild<ElideLabelBasedLabel *>(name);
    // isVisibleTo() asks whether the label would show if the page did, so a closed dock does not
    // matter. A missing or hidden label gives an empty text. simplified() leaves single spaces
    // between words, as rowValue() does on the report's side.
    return shown && shown->isVisibleTo(&page) ? shown->fullText().simplified() : QString();
}

Figures pageFigures(AnalysisDockWidget &page)
{
    return {label(page, "leakingStasticsValueLabel"), label(page, "leakingLevelValueLabel"),
            label(page, "lossMoneyValueLabel"),       label(page, "carbonDioxideDischargeValueLabel"),
            label(page, "uneditableDistanceLabel"),   label(page, "pressureLabel")};
}

// The value of a row of a report page: the text after its name, up to a wide gap.
QString rowValue(const QString &page, const QString &row)
{
    // The name must stand at a line start or after two spaces, and at least two spaces must follow
    // it. In "Cost   12.5 EUR    Distance   3 m" the row "Cost" gives "12.5 EUR": single spaces
    // belong to the value, the wide gap ends it. Without a match the captured text is empty.
    const QRegularExpression pattern(QStringLiteral("(?:^|  )%1  +(\\S+(?: \\S+)*)").arg(QRegularExpression::escape(row)),
                                     QRegularExpression::MultilineOption);
    return pattern.match(page).captured(1);
}

Figures reportFigures(const QString &page)
{
    return {rowValue(page, "Leak rate"), rowValue(page, "Leak level"), rowValue(page, "Cost"),
            rowValue(page, "CO2 emission"), rowValue(page, "Distance"), rowValue(page, "Pressure")};
}

// The page may lie in a closed dock area: its buttons are clicked as a shortcut would.
void click(QAbstractButton *button) { button->click(); }

void editField(AnalysisDockWidget &page, const char *button, const char *field, const QString &text)
{
    // The same button is clicked before and after the text is set, as a person starts and ends an
    // edit; setText() alone emits no editingFinished().
    click(page.findChild<QPushButton *>(button));
    page.findChild<QLineEdit *>(field)->setText(text);
    click(page.findChild<QPushButton *>(button));
}

class FiguresEndToEnd : public ::testing::TestWithParam<Settings>
{
protected:
    void SetUp() override
    {
        // The report rows and the closing tip are looked up by their English texts. A fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(english.loaded());
        const Settings &s = GetParam();
        InternationalSetting international;
        international.setValue(SettingKeys::kLeakingUnit, s.leakingUnit);
        international.setValue(SettingKeys::kLengthUnit, s.lengthUnit);
        international.setValue(SettingKeys::kPressureUnit, s.pressureUnit);
        international.setValue(SettingKeys::kCalcPeriod, s.calcPeriod);
        international.setValue(SettingKeys::kCurrencyUnit, InternationalSetting::CurrencyEUR);
        international.setValue(SettingKeys::kCompressedAirFormula, 0);
        international.setValue(SettingKeys::kGasPrice, 0.75);
        international.setValue(SettingKeys::kElectricPrice, 0.21);
        international.setValue(SettingKeys::kSystemPowerRatio, 6.5);
        international.setValue(SettingKeys::kRunningTime, 20);
        // Five levels, each with a lower and an upper bound. Each range begins where the one
        // before it ends, so there is no gap from 0 to 9999000.
        LocationsSetting().setValue(SettingKeys::kLeakLevelData,
                                    "1,0,1000;2,1000,2000;3,2000,3500;4,3500,6000;5,6000,9999000");
        // Comes after the settings, so that the window is built with the units and prices of this
        // run already stored.
        window = showAnalysisWindowWithReportEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The factory and the level table are kept outside the fixture and would reach the next
        // test. Units and prices may stay, since SetUp() writes all of them again. The window
        // still exists here; it goes with the fixture.
        ReportEditorEntry::setFactory(nullptr);
        LocationsSetting().setValue(SettingKeys::kLeakLevelData, QString());
    }

    QString write(const QString &folder, const Picture &picture)
    {
        const keldratest::Bytes bytes = keldratest::samplePictureFile(picture.options);
        QFile file(QDir(folder).filePath(picture.name + ".jpeg"));
        // A fatal assertion cannot stand in a function that returns a value, hence EXPECT.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        return file.fileName();
    }
    std::map<QString, QString> idsByName() const
    {
        // Two pictures of one name would share an entry, so the names have to differ; the test
        // compares the size of this map with the number of pictures.
        std::map<QString, QString> ids;
        for (const auto &entry : manager.pictures())
            ids[entry.second->name()] = entry.first;
        return ids;
    }
    // Makes the picture current as a click on its card does, and answers the analysis page.
    AnalysisDockWidget &show(const QString &id)
    {
        AudioFileListView *list = window->listView;
        // The list shows the proxy's rows, so the id is looked up there and not by its place in
        // the import. An id that is not listed leaves the current picture unchanged. The dock is
        // reused from picture to picture: read its figures before the next call.
        for (int row = 0; row < list->proxy()->rowCount(); ++row)
            if (list->proxy()->index(row, 0).data(PictureIdRole).toString() == id)
                list->setCurrentIndex(list->proxy()->index(row, 0));
        return *window->mainDockWidget->analysisDock();
    }

    keldratest::EnglishCatalogue english;
    // The program makes its manager at start; the window finds it among the application's children.
    AudioPictureManager manager;
    // Declared last and so destroyed first, while the manager and the catalogue still exist.
    std::unique_ptr<AudioMainWindow> window;
};

// Samples of detection mode 1 come first, without edits. The four after them share one set of
// options apart from the seed, and each has its own kind of edit.
std::vector<Picture> picturesOfTheCheck()
{
    std::vector<Picture> pictures;
    for (const keldratest::NamedSample &sample : keldratest::newcomerSamples())
        if (sample.options.detectMode == 1)
            pictures.push_back({sample.name, sample.options, {}});
    keldratest::SamplePictureOptions options;
    options.seed = 21;
    pictures.push_back({"distance_edited", options, [](AnalysisDockWidget &page) {
                            editField(page, "gasLeakingDistanceEditButton", "gasLeakingDistanceLineEdit", "12.0");
                        }});
    options.seed = 22;
    pictures.push_back({"pressure_edited", options, [](AnalysisDockWidget &page) {
                            editField(page, "pressureEditButton", "pressureLineEdit", "6.0");
                        }});
    options.seed = 23;
    pictures.push_back({"canned_gas", options, [](AnalysisDockWidget &page) {
                            click(page.findChild<QRadioButton *>("cannedGasRadioButton"));
                        }});
    options.seed = 24;
    pictures.push_back({"own_prices", options,
                        [](AnalysisDockWidget &page) {
                            // 0.5 and 7.25 differ from the 0.21 and 6.5 in the settings, so a
                            // report that reckoned with the settings instead can show up as a
                            // difference.
                            click(page.findChild<QRadioButton *>("customParameterRadioButton"));
                            page.findChild<QLineEdit *>("electricPriceValueLineEdit")->setText("0.5");
                            page.findChild<QLineEdit *>("systemPowerRatioValueLineEdit")->setText("7.25");
                        },
                        true});
    return pictures;
}

} // namespace

TEST_P(FiguresEndToEnd, ThePageTheSavedFileAndTheReportShowTheSameFigures)
{
    // Separate folders, because the saved copies have the same file names as the originals.
    QTemporaryDir originals;
    QTemporaryDir saved;
    QTemporaryDir reports;
    const std::vector<Picture> pictures = picturesOfTheCheck();
    QStringList paths;
    for (const Picture &picture : pictures)
        paths << write(originals.path(), picture);
    window->topToolWidget->importPaths(paths);
    // Read straight after the call, so the import has to be complete when importPaths() returns.
    const std::map<QString, QString> ids = idsByName();
    ASSERT_EQ(ids.size(), pictures.size());

    std::map<QString, Figures> shown;
    QStringList order;
    for (const Picture &picture : pictures) {
        const QString id = ids.at(picture.name);
        AnalysisDockWidget &page = show(id);
        if (picture.edit)
            picture.edit(page);
        // Copied now, since the next turn of the loop puts another picture on the page. Saving
        // comes after the edit, so that the file holds what the person changed.
        shown[picture.name] = pageFigures(page);
        order << id;
        ASSERT_TRUE(manager.savePicture(id, QDir(saved.path()).filePath(picture.name + ".jpeg")));
    }

    // The editor comes from the factory set along with the window; the cast gives null for an
    // editor of another class.
    auto *editor = qobject_cast<ExportReportWidget *>(window->reportEditor());
    ASSERT_NE(editor, nullptr);
    // Has to exist before the export starts: its timer fills in and closes the modal dialogs that
    // the export opens.
    ExportAnswers answers(reports.path(), "figures", ExportDocumentDialog::PdfFormat);
    editor->onExportAudioReports(order);
    ASSERT_TRUE(answers.waitForEnd());
    // The whole list is compared, so a second tip fails the test as much as a different text does.
    ASSERT_EQ(answers.tips, QStringList({"The report was exported."}));
    const QString pdf = QDir(reports.path()).filePath("figures.pdf");
    // With -layout the columns keep the wide gaps that rowValue() relies on. pdftotext ends a page
    // with a form feed, which makes each page one entry. If the tool fails, the text is empty and
    // no page is found below.
    const QStringList pages = runTool("pdftotext", {"-layout", pdf, "-"}).split(QLatin1Char('\f'));
    // A long file name wraps in its cell: its first characters find the picture's page.
    const auto pageOf = [&pages](const QString &name) {
        // The name may stand on other pages too, so the heading is asked for as well. The first
        // match wins: names have to differ within their first 16 characters, and shorter ones are
        // compared whole.
        for (const QString &page : pages)
            if (page.contains(name.left(16)) && page.contains("Leak details"))
                return page;
        return QString();
    };

    QStringList savedPaths;
    for (const Picture &picture : pictures)
        savedPaths << QDir(saved.path()).filePath(picture.name + ".jpeg");
    window->topToolWidget->importPaths(savedPaths);
    // The copies bear the names of the originals, so the same names lead to the ids of the saved
    // files.
    const std::map<QString, QString> savedIds = idsByName();
    ASSERT_EQ(savedIds.size(), pictures.size());

    for (const Picture &picture : pictures) {
        SCOPED_TRACE(picture.name.toStdString());
        const Figures &page = shown[picture.name];
        // Two empty texts would compare as equal and prove nothing, so these four must be there.
        // CO2 and pressure may be empty, and then the report must have no value for them either.
        EXPECT_FALSE(page.rate.isEmpty() || page.level.isEmpty() || page.cost.isEmpty() || page.distance.isEmpty())
            << page;
        const QString reportPage = pageOf(picture.name);
        ASSERT_FALSE(reportPage.isEmpty()) << pages.join("\n---\n").toStdString();
        const Figures report = reportFigures(reportPage);
        EXPECT_EQ(report.rate, page.rate) << reportPage.toStdString();
        EXPECT_EQ(report.level, page.level) << reportPage.toStdString();
        EXPECT_EQ(report.cost, page.cost) << reportPage.toStdString();
        EXPECT_EQ(report.co2, page.co2) << reportPage.toStdString();
        EXPECT_EQ(report.distance, page.distance) << reportPage.toStdString();
        EXPECT_EQ(report.pressure, page.pressure) << reportPage.toStdString();

        const Figures again = pageFigures(show(savedIds.at(picture.name)));
        EXPECT_EQ(again.rate, page.rate);
        EXPECT_EQ(again.level, page.level);
        EXPECT_EQ(again.distance, page.distance);
        EXPECT_EQ(again.pressure, page.pressure);
        // A picture's own prices are not in its file, so after loading, cost and CO2 cannot be
        // expected to match. The other four figures still must.
        if (!picture.ownPrice) {
            EXPECT_EQ(again.cost, page.cost);
            EXPECT_EQ(again.co2, page.co2);
        }
    }
}

// The numbers follow the field order of Settings: "imperial" is leaking unit 1, length unit 1,
// pressure unit 5 and period 1. The names become part of the test names, where GoogleTest takes
// letters, digits and underscores, hence "cubic_metres".
INSTANTIATE_TEST_SUITE_P(Units, FiguresEndToEnd,
                         ::testing::Values(Settings{"metric", 0, 0, 1, 0}, Settings{"imperial", 1, 1, 5, 1},
                                           Settings{"cubic_metres", 2, 2, 3, 2}),
                         [](const ::testing::TestParamInfo<Settings> &info) { return info.param.name; });

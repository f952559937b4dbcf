/*
 * Checks the dialog that edits the currency, the gas price and the calculation period: what it
 * shows from the settings store, what confirming writes and which signals follow. The tests put
 * values in the store before they build the dialog, work its widgets through Form and then read
 * the store back directly. Saving goes in a fixed order, currency, price, period, and each signal
 * follows its own write. A price out of range blocks the whole save, and cancelling or closing
 * writes nothing.
 */
#include "support/EnglishCatalogue.h"
#include "support/ShellTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/mainframe/GasLossCalcDialog.h"
#include "platform/zorvik/CLineEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QValidator>
#include <cmath>

using namespace Orlune;
using namespace Orlune::SettingKeys;

namespace {

// Adds nothing to ShellTest; it gives these tests a suite name of their own.
class GasLossDialog : public shelltest::ShellTest
{
};

// Finds the dialog's widgets by object name, so renaming one in the form breaks the tests. The
// pointers are borrowed and must not be used once the dialog is gone.
struct Form
{
    explicit Form(QDialog *dialog)
        : currency(dialog->findChild<QComboBox *>("SetCurrencyCombo"))
        , period(dialog->findChild<QComboBox *>("SetCalcPeriodCombo"))
        , price(dialog->findChild<Zorvik::CFixedContentLineEdit *>("setPriceEdit"))
        , warning(dialog->findChild<QLabel *>("errorWarningLabel"))
        , empty(dialog->findChild<QLabel *>("emptyLabel"))
        , confirm(dialog->findChild<QPushButton *>("confirmButton"))
        , cancel(dialog->findChild<QPushButton *>("cancelButton"))
    {
        // An ASSERT_ macro returns from the function and cannot be used in a constructor, so a
        // missing widget is recorded here without stopping the test.
        EXPECT_TRUE(currency && period && price && warning && empty && confirm && cancel);
    }
    QComboBox *currency;
    QComboBox *period;
    Zorvik::CFixedContentLineEdit *price;
    QLabel *warning;
    QLabel *empty;
    QPushButton *confirm;
    QPushButton *cancel;
};

// The store's "international" group as key -> value.
QVariantMap storedInternational()
{
    // Read with QSettings and not through InternationalSetting, so that a key never written is
    // absent instead of showing up with its default.
    QSettings store;
    store.beginGroup(kInternationalGroup);
    // The map sorts by key, so comparisons do not depend on the order of writing.
    QVariantMap values;
    for (const QString &key : store.childKeys())
        values.insert(key, store.value(key));
    return values;
}

void store(const QString &key, const QVariant &value) { InternationalSetting().setValue(key, value); }

// What the main window's gas-loss command does: the previous dialog goes, a new one is made with
// the window as parent and run modally; the result is not used.
struct GasLossCommand
{
    void open(const std::function<void(QDialog *)> &act)
    {
        // The QPointer is null before the first open and after the dialog has been destroyed
        // elsewhere, and deleting null does nothing.
        delete dialog.data();
        dialog = new GasLossCalcDialog(&window);
        // The actions passed in these tests end with a click that closes the dialog, which ends
        // the modal run.
        shelltest::runModal(dialog, act);
    }
    // As the parent, the window destroys the last dialog; the QPointer beside it owns nothing.
    QWidget window;
    QPointer<GasLossCalcDialog> dialog;
};

} // namespace

TEST_F(GasLossDialog, ShowsTheStoredValues)
{
    QWidget window;
    GasLossCalcDialog dialog(&window);
    Form form(&dialog);
    EXPECT_EQ(dialog.size(), QSize(520, 320));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.title(), QString("Calculate for loss oName"));

    const UnitItemList currencies = InternationalSetting::currencyList();
    ASSERT_EQ(form.currency->count(), currencies.size());
    // The combo keeps the list's order and carries each currency's id as item data.
    for (int i = 0; i < currencies.size(); ++i) {
        EXPECT_EQ(form.currency->itemText(i), currencies[i].name);
        EXPECT_EQ(form.currency->itemData(i).toInt(), currencies[i].id);
    }
    EXPECT_EQ(form.currency->currentData().toInt(), 44) << "the default currency under a non-Chinese locale";
    // The price is written with four decimals, even for zero.
    EXPECT_EQ(form.price->text(), QString("0.0000"));
    EXPECT_EQ(form.price->labelText(), QString("EUR/L"));
    EXPECT_EQ(form.price->hintText(), QString("0~999999999.9999"));
    ASSERT_EQ(form.period->count(), 3);
    // A period's item data equals its index, so the later tests can select by the number that will
    // be stored.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.period->itemData(i).toInt(), i);
    EXPECT_EQ(form.period->itemText(2), QString("day"));
    EXPECT_EQ(form.period->currentIndex(), 0);

    // Children of a hidden dialog report that they are not visible, so the checks below would
    // prove nothing before it is shown.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(form.warning->isVisible());
    EXPECT_FALSE(form.empty->isVisible());
    EXPECT_TRUE(dialog.GetCloseBtn()->isVisible());
    EXPECT_FALSE(dialog.GetConfirmBtn()->isVisible()) << "the form's own buttons serve instead";
    EXPECT_FALSE(dialog.GetCancelBtn()->isVisible());
    EXPECT_TRUE(form.confirm->isVisible());
    EXPECT_EQ(form.confirm->size(), QSize(96, 32));
}

// As an English user sees it: the catalogue's texts, never an id (the screenshot is the English one).
TEST_F(GasLossDialog, ReadsInEnglishWithTheCatalogue)
{
    // Made before the dialog, so that texts looked up while it is being built find the catalogue.
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    QWidget window;
    GasLossCalcDialog dialog(&window);
    // With the catalogue loaded, a title still equal to the source text would mean that its
    // translation was not found.
    EXPECT_NE(dialog.title(), QString("Calculate for loss oName"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    shelltest::screenshot(&dialog, "GasLossCalcDialog");
}

TEST_F(GasLossDialog, ShowsStoredCurrencyPriceAndPeriod)
{
    // 151 is expected below as the combo's index as well; the price 12.5 is padded to 12.5000.
    store(kCurrencyUnit, 151);
    store(kGasPrice, 12.5);
    store(kCalcPeriod, 1);
    GasLossCalcDialog dialog;
    Form form(&dialog);
    EXPECT_EQ(form.currency->currentIndex(), 151);
    EXPECT_EQ(form.price->labelText(), QString("USD/L"));
    EXPECT_EQ(form.price->text(), QString("12.5000"));
    EXPECT_EQ(form.period->currentIndex(), 1);

    // A German locale would write 12,5000, and the price validator refuses a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GasLossCalcDialog german;
    EXPECT_EQ(Form(&german).price->text(), QString("12.5000")) << "the price text does not follow the locale";

    // Drops the currency, price and period stored above, so the next dialog starts from defaults
    // apart from the two values stored here.
    QSettings().clear();
    store(kCurrencyUnit, 999);
    store(kNewLang, int(QLocale::Chinese));
    GasLossCalcDialog unknown;
    Form unknownForm(&unknown);
    EXPECT_EQ(unknownForm.currency->currentIndex(), 0) << "a stored currency outside the list keeps the first item";
    EXPECT_EQ(unknownForm.price->labelText(), QString("/L"));
    // The same entry reads CNY/L in the test without a Chinese interface.
    unknownForm.currency->setCurrentIndex(30);
    EXPECT_EQ(unknownForm.price->labelText(), QString::fromUtf8("￥/L")) << "the yuan sign under a Chinese interface";
}

TEST_F(GasLossDialog, PriceValidatorTakesNineDigitsAndFourDecimals)
{
    GasLossCalcDialog dialog;
    // The temporary Form is gone after this line, but the validator is reached through the price
    // edit, which lives as long as the dialog.
    const QValidator *validator = Form(&dialog).price->validator();
    ASSERT_NE(validator, nullptr);
    struct Row { const char *text; QValidator::State state; };
    // Invalid makes the line edit refuse a keystroke, while Intermediate lets typing go on. "1."
    // has to be Intermediate, or nobody could type 1.5 one key at a time.
    const Row rows[] = {
        {"999999999.9999", QValidator::Acceptable}, {"0", QValidator::Acceptable},
        {"12.5", QValidator::Acceptable},           {"1234567890", QValidator::Invalid},
        {"1.23456", QValidator::Invalid},           {"-1", QValidator::Invalid},
        {"+1", QValidator::Invalid},                {"1e5", QValidator::Invalid},
        {"1,5", QValidator::Invalid},               {"1.", QValidator::Intermediate},
        {"", QValidator::Intermediate},
    };
    for (const Row &row : rows) {
        // validate() takes the text and the position by reference and may change them, so it needs
        // variables of its own.
        QString text = row.text;
        int position = text.size();
        EXPECT_EQ(validator->validate(text, position), row.state) << row.text;
    }
}

TEST_F(GasLossDialog, TypingStopsAtTheLargestPrice)
{
    GasLossCommand command;
    command.open([](QDialog *shown) {
        Form form(shown);
        form.price->clear();
        // Ten nines are typed and nine stay; of the six decimals typed next, four stay.
        QTest::keyClicks(form.price, "9999999999");
        EXPECT_EQ(form.price->text(), QString("999999999")) << "a tenth digit before the point is refused";
        QTest::keyClicks(form.price, ".999999");
        EXPECT_EQ(form.price->text(), QString("999999999.9999")) << "a fifth decimal is refused";
        EXPECT_FALSE(form.warning->isVisible());
        QTest::mouseClick(form.confirm, Qt::LeftButton);
    });
    // The largest price is itself allowed. Its 13 digits fit a double's precision, so the exact
    // comparison holds after the trip through text and store.
    EXPECT_EQ(InternationalSetting().gasPrice(), 999999999.9999);
}

TEST_F(GasLossDialog, ChoosingACurrencyShowsItsSymbolAtOnce)
{
    GasLossCalcDialog dialog;
    Form form(&dialog);
    // Selecting is enough to change the label; no confirm is involved.
    form.currency->setCurrentIndex(151);
    EXPECT_EQ(form.price->labelText(), QString("USD/L"));
    form.currency->setCurrentIndex(30);
    EXPECT_EQ(form.price->labelText(), QString("CNY/L"));
    EXPECT_TRUE(storedInternational().isEmpty()) << "nothing is stored before saving";
}

// The stored price is per volume of the leak-rate unit; the label must say which volume, or a
// person "correcting" 250 EUR/m3 to 0.25 would set a price a thousand times too low.
TEST_F(GasLossDialog, ThePriceLabelNamesTheVolumeOfTheLeakRateUnit)
{
    struct Row { int leakingUnit; QString label; };
    const Row rows[] = {{0, "EUR/L"}, {1, "EUR/CF"}, {2, QString::fromUtf8("EUR/m\u00b3")}};
    for (const Row &row : rows) {
        // The unit is stored before the dialog is built, and a new dialog is made for each row to
        // pick it up.
        store(SettingKeys::kLeakingUnit, row.leakingUnit);
        GasLossCalcDialog dialog;
        Form form(&dialog);
        EXPECT_EQ(form.price->labelText(), row.label) << row.leakingUnit;
    }
}

TEST_F(GasLossDialog, SavingWritesOnlyWhatChanged)
{
    struct Row
    {
        const char *name;
        // What the store holds before the dialog opens; empty means that the dialog shows
        // defaults.
        QVariantMap before;
        std::function<void(Form &)> edit;
        // The complete contents expected afterwards: a key missing here must be missing from the
        // store too.
        QVariantMap after;
        // The signals in the order in which they arrive.
        QStringList emitted;
    };
    // Defaults that are merely displayed are not written: "period only" begins with an empty
    // store, and afterwards neither the currency 44 nor the price 0 is in it. A cleared price
    // field is accepted and saved as 0.
    const Row rows[] = {
        {"nothing changed", {{kGasPrice, 12.5}}, [](Form &) {}, {{kGasPrice, 12.5}}, {}},
        {"period only",
         {},
         [](Form &f) { f.period->setCurrentIndex(2); },
         {{kCalcPeriod, 2}},
         {"period(0,2)"}},
        {"currency only",
         {{kCurrencyUnit, 44}},
         [](Form &f) { f.currency->setCurrentIndex(151); },
         {{kCurrencyUnit, 151}},
         {"currency(44,151)"}},
        {"price only",
         {{kGasPrice, 1.0}},
         [](Form &f) { f.price->setText("2.75"); },
         {{kGasPrice, 2.75}},
         {"gasPrice(2.75)"}},
        {"an empty price is zero",
         {{kGasPrice, 3.0}},
         [](Form &f) { f.price->clear(); },
         {{kGasPrice, 0.0}},
         {"gasPrice(0)"}},
        {"all three, in this order",
         {},
         [](Form &f) {
             // Edited in the order period, price, currency, yet the signals come as currency,
             // price, period: the order of saving does not follow the order of editing.
             f.period->setCurrentIndex(1);
             f.price->setText("0.5");
             f.currency->setCurrentIndex(7);
         },
         {{kCurrencyUnit, 7}, {kGasPrice, 0.5}, {kCalcPeriod, 1}},
         {"currency(44,7)", "gasPrice(0.5)", "period(0,1)"}},
    };
    GasLossCommand command;
    for (const Row &row : rows) {
        // Each row starts from an empty store, or values saved by the row before would show up
        // among its keys.
        QSettings().clear();
        for (auto it = row.before.begin(); it != row.before.end(); ++it)
            store(it.key(), it.value());
        bool closed = false;
        // Made after the starting values are written, so that the log holds what happens from
        // opening the dialog onwards.
        shelltest::ChangeSignals emitted;
        command.open([&](QDialog *shown) {
            Form form(shown);
            row.edit(form);
            QTest::mouseClick(form.confirm, Qt::LeftButton);
            // Noted right after the click, while the action is still running. It starts as false,
            // so an action that never ran fails as well.
            closed = !shown->isVisible();
        });
        EXPECT_TRUE(closed) << row.name;
        const QVariantMap stored = storedInternational();
        // Keys are compared apart from values because a missing key would read as 0 below and
        // could match an expected 0.
        EXPECT_EQ(stored.keys(), row.after.keys()) << row.name;
        EXPECT_EQ(emitted.log, row.emitted) << row.name;
        // Compared as numbers, since a settings store may give back text where a number was
        // written.
        for (auto it = row.after.begin(); it != row.after.end(); ++it)
            EXPECT_EQ(stored.value(it.key()).toDouble(), it.value().toDouble()) << row.name << " " << it.key().toStdString();
    }
}

// A receiver of each signal already reads its new value from the store, and not yet the values
// written after it.
TEST_F(GasLossDialog, EachSignalFollowsItsOwnWrite)
{
    QStringList seen;
    // Builds a new InternationalSetting for each signal, so the values are the stored ones at that
    // moment and not a copy taken earlier.
    const auto read = [] {
        InternationalSetting setting;
        return QString("%1/%2/%3").arg(setting.currencyUnit()).arg(setting.gasPrice()).arg(setting.calcPeriod());
    };
    TServer *server = TServer::instance;
    // Ends the connections when the test returns. It is declared after the list, so it goes first
    // and no signal can reach a list that no longer exists.
    QObject receiver;
    QObject::connect(server, &TServer::signalCurrencySymbolChanged, &receiver, [&] { seen << "currency " + read(); });
    QObject::connect(server, &TServer::signalGlobalGasPriceChanged, &receiver, [&] { seen << "price " + read(); });
    QObject::connect(server, &TServer::signalCalcPeriodChanged, &receiver, [&] { seen << "period " + read(); });
    GasLossCommand command;
    command.open([](QDialog *shown) {
        Form form(shown);
        form.currency->setCurrentIndex(100);
        form.price->setText("8");
        form.period->setCurrentIndex(2);
        QTest::mouseClick(form.confirm, Qt::LeftButton);
    });
    // The first signal sees the new currency with price and period still 0, the second adds the
    // price 8 and the third the period 2. Writing all three before signalling would give 100/8/2
    // each time.
    EXPECT_EQ(seen, (QStringList{"currency 100/0/0", "price 100/8/0", "period 100/8/2"}));
}

TEST_F(GasLossDialog, AStoredPriceOutOfRangeKeepsTheDialogOpenWithTheWarning)
{
    const keldratest::EnglishCatalogue english;
    // One price is above the upper limit and one below zero. The validator would refuse both when
    // typed, but a stored value gets into the field without typing.
    for (const double stored : {1e10, -5.0}) {
        QSettings().clear();
        store(kGasPrice, stored);
        GasLossCommand command;
        shelltest::ChangeSignals emitted;
        command.open([&](QDialog *shown) {
            Form form(shown);
            EXPECT_FALSE(form.warning->isVisible());
            // A valid change beside the bad price; it must not be saved either.
            form.period->setCurrentIndex(2);
            QTest::mouseClick(form.confirm, Qt::LeftButton);
            EXPECT_TRUE(shown->isVisible()) << stored;
            EXPECT_TRUE(form.warning->isVisible());
            EXPECT_TRUE(form.empty->isVisible());
            EXPECT_EQ(form.warning->text(), QString("The value is out of range."));
            shelltest::screenshot(shown, "GasLossCalcDialog_warning");
            // Confirming left the dialog open, so this click is what ends the modal run.
            QTest::mouseClick(form.cancel, Qt::LeftButton);
        });
        // The whole group is compared, so the period chosen above would show up here if it had
        // been written.
        EXPECT_EQ(storedInternational(), (QVariantMap{{kGasPrice, stored}})) << "nothing is written";
        EXPECT_TRUE(emitted.log.isEmpty());
    }
}

TEST_F(GasLossDialog, CancelAndCloseWriteNothing)
{
    GasLossCommand command;
    // Covers both ways of leaving, so a signal from either one is caught by the check at the end.
    shelltest::ChangeSignals emitted;
    // These are object names: the form's own cancel button and the dialog's close button. All
    // three fields are edited before each click, so any write would show.
    for (const char *button : {"cancelButton", "m_pCloseBtn"}) {
        command.open([&](QDialog *shown) {
            Form form(shown);
            form.currency->setCurrentIndex(3);
            form.price->setText("9");
            form.period->setCurrentIndex(2);
            QTest::mouseClick(shown->findChild<QPushButton *>(button), Qt::LeftButton);
        });
        EXPECT_TRUE(storedInternational().isEmpty()) << button;
    }
    EXPECT_TRUE(emitted.log.isEmpty());
}

TEST_F(GasLossDialog, TextsComeFromTheFormAndTheClassContexts)
{
    // The translator puts the context in front of each text, so the expected strings show which
    // context a text was looked up in.
    shelltest::TableTranslator marking(shelltest::TableTranslator::Marked);
    shelltest::InstalledTranslator installed(&marking);
    GasLossCalcDialog dialog;
    Form form(&dialog);
    // The title is looked up under the class name with its namespace, the form's texts under the
    // bare name. Translations have to be present in both contexts, and moving a text from one to
    // the other loses its translation.
    EXPECT_EQ(dialog.title(), QString("Orlune::GasLossCalcDialog|Calculate for loss oName"));
    EXPECT_EQ(form.confirm->text(), QString("GasLossCalcDialog|ConfirmEBjopEoo"));
    EXPECT_EQ(form.cancel->text(), QString("GasLossCalcDialog|UndoMerge"));
    EXPECT_EQ(form.warning->text(), QString("GasLossCalcDialog|Injection exceeds raMsg"));
    EXPECT_EQ(dialog.findChild<QLabel *>("SetPriceLabel")->text(), QString("GasLossCalcDialog|unit-priceName"));
}

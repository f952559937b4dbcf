/*
 * Checks how a grouping number entry turns numbers into text and back, in one locale after
 * another. The tests set the default locale, build an edit, put in a number or a text, and compare
 * the shown text, the number read back, or both. Two tests draw their cases from a JSON reference
 * file; the others spell out cases in US English and German. Entry serves where code sets the
 * content, while EntryWindow supplies a real window for keys and focus. The locale must be set
 * before the edit is built, because a QDoubleValidator takes the default locale when it is
 * constructed.
 */
#include "support/ShellTestSupport.h"

#include "dovran/shell/GroupSeparatorLineEdit.h"
#include "support/TestWorld.h"

#include <QDoubleValidator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

using Orlune::GroupSeparatorLineEdit;

namespace {

// The base fixture puts the default locale back to C after each test, so a test may call
// QLocale::setDefault without restoring it.
class NumberEntry : public shelltest::ShellTest
{
};

// If the file cannot be opened, the failed check does not stop the caller. Parsing nothing gives
// an empty object, and the size checks at the start of the table tests then end them.
QJsonObject reference()
{
    QFile file(QString::fromStdString(keldratest::sourceDir())
               + "/tests/dovran/shell/data/number_entry_reference.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// An entry as the analysis dock sets one up: a QDoubleValidator in the default locale, the mode on.
struct Entry
{
    explicit Entry(int decimals, double bottom = -1e15, double top = 1e15)
    {
        // The edit is the validator's parent and so deletes it.
        edit.setValidator(new QDoubleValidator(bottom, top, decimals, &edit));
        edit.setGroupSeparatorEnabled(true);
    }
    GroupSeparatorLineEdit edit;
};

// A window with the entry and a second field to move the focus to.
struct EntryWindow
{
    explicit EntryWindow(int decimals, double bottom, double top)
        : entry(new GroupSeparatorLineEdit(&window))
        , other(new QLineEdit(&window))
    {
        entry->setValidator(new QDoubleValidator(bottom, top, decimals, entry));
        entry->setGroupSeparatorEnabled(true);
        other->move(0, 40);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Replaces the text by key events; moving the focus to the other field then ends the edit. An
    // empty text types nothing, so the entry is left blank.
    void typeAndLeave(const QString &text)
    {
        entry->setFocus();
        entry->clear();
        QTest::keyClicks(entry, text);
        other->setFocus();
    }
    // Declared before the two fields because they take it as their parent while they are
    // constructed; it also deletes them.
    QWidget window;
    GroupSeparatorLineEdit *entry;
    QLineEdit *other;
};

} // namespace

// Every case of the table made from Babel's CLDR data: what formatValue makes of a value, what
// setValue shows, and the number the entry holds afterwards.
TEST_F(NumberEntry, FormatsLikeCldrInEveryLanguageOfTheWorkstation)
{
    const QJsonArray cases = reference()["format"].toArray();
    ASSERT_GT(cases.size(), 1000);
    for (const QJsonValue &item : cases) {
        const QJsonObject c = item.toObject();
        const QString where = QString("%1 %2 decimals %3 %4")
                                  .arg(c["locale"].toString())
                                  .arg(c["value"].toDouble(), 0, 'g', 17)
                                  .arg(c["decimals"].toInt())
                                  .arg(c["grouped"].toBool() ? "grouped" : "plain");
        QLocale::setDefault(QLocale(c["locale"].toString()));
        const double value = c["value"].toDouble();
        const int decimals = c["decimals"].toInt();
        const bool grouped = c["grouped"].toBool();
        // formatValue takes no locale, so the default set above is what selects the separators.
        EXPECT_EQ(GroupSeparatorLineEdit::formatValue(value, decimals, grouped), c["text"].toString())
            << where.toStdString();

        Entry entry(decimals);
        entry.edit.setGroupSeparatorEnabled(grouped);
        entry.edit.setValue(value);
        EXPECT_EQ(entry.edit.text(), c["text"].toString()) << where.toStdString();
        // The number is compared only with grouping on. It has its own expected value, since
        // rounding to the given decimals can make it differ from the number passed in.
        if (grouped) {
            EXPECT_DOUBLE_EQ(entry.edit.value(), c["parsed"].toDouble()) << where.toStdString();
        }
    }
}

TEST_F(NumberEntry, EditingFinishedClampsIntoTheValidatorRangeAndRewritesTheText)
{
    const QJsonArray cases = reference()["clamp"].toArray();
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue &item : cases) {
        const QJsonObject c = item.toObject();
        const QString where = c["locale"].toString() + " typed " + c["typed"].toString();
        QLocale::setDefault(QLocale(c["locale"].toString()));
        Entry entry(c["decimals"].toInt(), c["bottom"].toDouble(), c["top"].toDouble());
        entry.edit.setText(c["typed"].toString());
        // setText does not end an edit, so the test emits the signal itself and needs neither a
        // window nor focus.
        Q_EMIT entry.edit.SignalEditingFinished(entry.edit.text());
        EXPECT_EQ(entry.edit.text(), c["text"].toString()) << where.toStdString();
        EXPECT_DOUBLE_EQ(entry.edit.value(), c["value"].toDouble()) << where.toStdString();
    }
}

TEST_F(NumberEntry, TypedNumberIsHeldAtOnceAndRewrittenWhenTheFocusLeaves)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EntryWindow form(2, 0.0, 1e7);
    form.entry->setFocus();
    QTest::keyClicks(form.entry, "1,234.5");
    EXPECT_EQ(form.entry->value(), 1234.5);
    EXPECT_EQ(form.entry->text(), QString("1,234.5"));
    form.other->setFocus();
    EXPECT_EQ(form.entry->text(), QString("1,234.5"));
    EXPECT_EQ(form.entry->value(), 1234.5);

    form.typeAndLeave("1234567");
    EXPECT_EQ(form.entry->text(), QString("1,234,567"));
    EXPECT_EQ(form.entry->value(), 1234567.0);
    form.typeAndLeave("20000000");
    EXPECT_EQ(form.entry->text(), QString("10,000,000")) << "the validator's top replaces a larger number";
    EXPECT_EQ(form.entry->value(), 1e7);
}

TEST_F(NumberEntry, ClearingTheTextKeepsTheLastNumber)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EntryWindow form(2, 0.0, 1e6);
    form.entry->setValue(42.25);
    form.typeAndLeave("");
    // Text and number part here on purpose: the field is blank while value() still answers 42.25.
    EXPECT_EQ(form.entry->text(), QString());
    EXPECT_EQ(form.entry->value(), 42.25);
}

TEST_F(NumberEntry, SpecifiedExamples)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        Entry entry(2);
        entry.edit.setValue(1234567.891);
        EXPECT_EQ(entry.edit.text(), QString("1,234,567.89"));
        // The entry answers the number it shows, so 1234567.891 at two decimals reads back as
        // 1234567.89.
        EXPECT_EQ(entry.edit.value(), 1234567.89);
        // Shown a second time, the text does not change; the number must still follow the text.
        entry.edit.setValue(1234567.891);
        EXPECT_EQ(entry.edit.value(), 1234567.89);
    }
    struct Row { double value; int decimals; const char *text; };
    // Decimals are a maximum, not a fixed width: 12 at two decimals stays "12". A tiny negative
    // such as -1e-13 rounds to "0" without a minus sign.
    for (const Row &row : {Row{12, 2, "12"}, Row{12.5, 2, "12.5"}, Row{1200, 0, "1,200"}, Row{1e-13, 2, "0"},
                           Row{-1e-13, 2, "0"}}) {
        Entry entry(row.decimals);
        entry.edit.setValue(row.value);
        EXPECT_EQ(entry.edit.text(), QString(row.text)) << row.value;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Built after the second setDefault, so its validator is German too: the point groups and the
    // comma marks the decimals.
    Entry german(8);
    german.edit.setValue(1234.5);
    EXPECT_EQ(german.edit.text(), QString("1.234,5"));
}

TEST_F(NumberEntry, WithTheModeOffTheTextIsTheNumber)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    GroupSeparatorLineEdit edit;
    edit.setValidator(new QDoubleValidator(0, 1e9, 2, &edit));
    edit.setValue(1234.5);
    EXPECT_EQ(edit.text(), QString("1234.5"));
    edit.setText("77.25");
    EXPECT_EQ(edit.value(), 77.25);
    Q_EMIT edit.SignalEditingFinished(edit.text());
    EXPECT_EQ(edit.text(), QString("77.25")) << "without the mode nothing is rewritten";
    // setText bypasses the validator, so a text that is no number gets in. It reads as 0.0, unlike
    // the cleared text in grouping mode, which leaves the last number in place.
    edit.setText("not a number");
    EXPECT_EQ(edit.value(), 0.0);

    GroupSeparatorLineEdit noValidator;
    noValidator.setValue(3.75);
    EXPECT_EQ(noValidator.text(), QString("4")) << "no QDoubleValidator means no decimals";
}

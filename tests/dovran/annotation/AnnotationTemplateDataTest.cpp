/*
 * Checks how an annotation template becomes JSON text and is read back. The helpers supply both
 * directions: sampleTemplate() builds one record for printing, and parsed() turns literal JSON
 * into a record. The printed text is then compared with a golden file, with a second reading, with
 * a trip through QVariant and with what Python makes of it. A table of small inputs fixes how
 * loosely each member is read, and further tests fix what a failed read leaves behind and how
 * named members are filtered.
 */
#include "dovran/annotation/AnnotationTemplateData.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

using Orlune::AnnotationTemplateData;
using Orlune::Fields;

namespace {

// A function that returns a value cannot use ASSERT, so a failed parse is only recorded and the
// record still comes back. Callers check the size of Fields before they index into it.
AnnotationTemplateData parsed(const std::string &text)
{
    AnnotationTemplateData data;
    EXPECT_TRUE(data.fromJsonText(text)) << text;
    return data;
}

// The numbers in checked count from 1, so {2} with the values Valve and Flange marks Flange. The
// filter members mode and keys stay at their defaults.
Fields category(const std::string &key, int32_t filedType, int32_t checkType, std::vector<std::string> values,
                std::vector<int32_t> checked)
{
    Fields field;
    field.Key = key;
    field.FiledType = filedType;
    field.CheckType = checkType;
    field.Values = std::move(values);
    field.IndexesOfChecked = std::move(checked);
    return field;
}

AnnotationTemplateData sampleTemplate()
{
    AnnotationTemplateData data;
    // Mixed scripts make any loss of encoding visible. The comma belongs to the text: this is one
    // option, not two.
    data.Fields.push_back(category(u8"Lieu / 位置", Fields::FiledCustom, Fields::CheckCustom, {u8"Ventil № 3, 东侧"}, {}));
    data.Fields.push_back(category("Component", Fields::FiledUnset, Fields::CheckSingle, {"Valve", "Flange"}, {2}));
    data.Fields.push_back(category("Action", Fields::FiledCustom, Fields::CheckMultiple, {"Tag", "Repair", "Check"}, {1, 3}));
    data.Fields.push_back(category("severity", Fields::FiledBuiltin, Fields::CheckSingle, {"normal", "repair required"}, {}));
    return data;
}

// Opened without text translation, so tabs and line ends are compared exactly as stored. If the
// file cannot be opened the result is empty and the caller's comparison fails as well.
QByteArray golden(const char *name)
{
    QFile file(QString::fromStdString(keldratest::sourceDir()) + "/tests/dovran/annotation/golden/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

} // namespace

TEST(AnnotationJson, PrintsTheCanonicalFormWithTabsAndMemberOrder)
{
    const std::string text = sampleTemplate().toJsonText();
    EXPECT_EQ(QByteArray::fromStdString(text), golden("canonical.json"));
    // A default record still prints both members, with an empty list rather than a missing one.
    EXPECT_EQ(AnnotationTemplateData().toJsonText(), "{\n\t\"Version\":\t0,\n\t\"Fields\":\t[]\n}");
}

TEST(AnnotationJson, RoundTripKeepsEveryByteOfNonAsciiText)
{
    const AnnotationTemplateData original = sampleTemplate();
    const AnnotationTemplateData back = parsed(original.toJsonText());
    ASSERT_EQ(back.Fields.size(), 4u);
    EXPECT_EQ(back.Fields[0].Key, original.Fields[0].Key);
    EXPECT_EQ(back.Fields[0].Values, original.Fields[0].Values);
    // The whole is compared as text, not number by number, because a custom FiledType is left out
    // when written and comes back as another value that prints the same.
    EXPECT_EQ(back.toJsonText(), original.toJsonText());
}

// What reading does with each member, including the asymmetries of the written form.
TEST(AnnotationJson, ReadingRules)
{
    // The expected types are plain numbers, so that the table fixes the values themselves and not
    // only the names of the constants.
    struct Row
    {
        const char *json;
        int32_t filedType;
        int32_t checkType;
        std::vector<std::string> values;
        std::vector<int32_t> checked;
    };
    // Member names and type words match in any letter case. An unknown word gives 1 for either
    // type, while a value that is no string gives 0. Values skips entries that are not strings,
    // but IndexesOfChecked keeps their place as 0: [1,"two",0,-4,99] reads as 1, 0, 0, -4, 99,
    // with no check against the two options present. An element that is no object, such as 7,
    // still yields a default category.
    const Row rows[] = {
        // Written without "FiledType" (custom) and with "single" for unset: both come back as another value.
        {R"({"Fields":[{"Key":"a","CheckType":"single"}]})", 0, 1, {}, {}},
        {R"({"Fields":[{"FiledType":"BuiltIn"}]})", 2, 0, {}, {}},
        {R"({"Fields":[{"FiledType":"preset"}]})", 1, 0, {}, {}},
        {R"({"Fields":[{"FiledType":2}]})", 0, 0, {}, {}},
        {R"({"Fields":[{"CheckType":"MULTIPLE"}]})", 0, 2, {}, {}},
        {R"({"Fields":[{"CheckType":"Custom"}]})", 0, 3, {}, {}},
        {R"({"Fields":[{"CheckType":"radio"}]})", 0, 1, {}, {}},
        {R"({"Fields":[{"CheckType":true}]})", 0, 0, {}, {}},
        {R"({"Fields":[{"Values":["x",5,"y"],"IndexesOfChecked":[1,"two",0,-4,99]}]})", 0, 0, {"x", "y"}, {1, 0, 0, -4, 99}},
        {R"({"fields":[{"kEY":"k","values":["v"]}]})", 0, 0, {"v"}, {}},
        {R"({"Fields":[{"Values":"not an array","IndexesOfChecked":{"a":1}}]})", 0, 0, {}, {}},
        {R"({"Fields":[7]})", 0, 0, {}, {}},
    };
    for (const Row &row : rows) {
        const AnnotationTemplateData data = parsed(row.json);
        ASSERT_EQ(data.Fields.size(), 1u) << row.json;
        const Fields &field = data.Fields[0];
        EXPECT_EQ(field.FiledType, row.filedType) << row.json;
        EXPECT_EQ(field.CheckType, row.checkType) << row.json;
        EXPECT_EQ(field.Values, row.values) << row.json;
        EXPECT_EQ(field.IndexesOfChecked, row.checked) << row.json;
    }
    // The table has no column for Key, so its reading in another letter case is checked here.
    EXPECT_EQ(parsed(R"({"fields":[{"kEY":"k"}]})").Fields[0].Key, "k");
}

TEST(AnnotationJson, TextThatDoesNotParseLeavesTheRecordAsItWas)
{
    AnnotationTemplateData data = sampleTemplate();
    // A version other than the default 0 shows whether a later read kept it or reset it.
    data.Version = 7;
    const std::string before = data.toJsonText();
    // The same record goes through every bad text, so a partial change by one of them would show
    // in the comparison.
    for (const char *text : {"", "{", "{\"Fields\":[", "nonsense", "\xff\xfe"}) {
        EXPECT_FALSE(data.fromJsonText(text)) << text;
        EXPECT_EQ(data.toJsonText(), before) << text;
    }
    // Any complete value at the start parses; what follows it is ignored.
    EXPECT_TRUE(data.fromJsonText(R"({"Fields":[{"Key":"k"}]} trailing words)"));
    EXPECT_EQ(data.Fields.size(), 1u);
    EXPECT_EQ(data.Version, 7) << "an absent Version is kept";
    // A bare number has no Fields, and that empties the list instead of keeping it, unlike an
    // absent Version.
    EXPECT_TRUE(data.fromJsonText("5"));
    EXPECT_TRUE(data.Fields.empty());
    // A Version that is present with the wrong type becomes 0; only an absent one is kept.
    EXPECT_TRUE(data.fromJsonText(R"({"Version":"x"})"));
    EXPECT_EQ(data.Version, 0);
}

TEST(AnnotationJson, MemberFilterLeavesOutOrKeepsNamedMembers)
{
    Fields field = category("k", 2, 2, {"a", "b"}, {1});
    // With mode 1, keys lists the members to write; with mode 0, used further down, it lists those
    // to leave out.
    field.mode = 1;
    field.keys = {"Key"};
    // toJson() hands over a tree that the caller must free, and the printed text is a separate
    // buffer with its own cJSON_free().
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> keyOnly(field.toJson(), &cJSON_Delete);
    char *printed = cJSON_PrintUnformatted(keyOnly.get());
    EXPECT_STREQ(printed, R"({"Key":"k"})");
    cJSON_free(printed);

    field.mode = 0;
    field.keys = {"Values"};
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> noValues(field.toJson(), &cJSON_Delete);
    printed = cJSON_PrintUnformatted(noValues.get());
    EXPECT_STREQ(printed, R"({"Key":"k","FiledType":"builtin","CheckType":"multiple","IndexesOfChecked":[1]})");
    cJSON_free(printed);

    // A mode other than 0 and 1 filters nothing, even though keys still names Values.
    field.mode = 5;
    EXPECT_FALSE(field.isIgnored("Values"));
    field.mode = 0;
    EXPECT_FALSE(field.isIgnored(""));
    EXPECT_FALSE(field.isIgnored(nullptr));
}

TEST(AnnotationJson, TravelsInAQVariant)
{
    const AnnotationTemplateData data = sampleTemplate();
    const QVariant value = QVariant::fromValue(data);
    EXPECT_EQ(AnnotationTemplateData::fromVariant(value).toJsonText(), data.toJsonText());
    // A variant that holds another type gives a default record, not an error.
    EXPECT_EQ(AnnotationTemplateData::fromVariant(QVariant(42)).toJsonText(), AnnotationTemplateData().toJsonText());
    // The type must be found under its name without the namespace, since Qt looks types up by the
    // exact string.
    EXPECT_EQ(QMetaType::type("AnnotationTemplateData"), qMetaTypeId<AnnotationTemplateData>());
}

TEST(AnnotationJson, PythonReadsWhatWeWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(sampleTemplate().toJsonText()));
    // Closed before Python starts, so that the buffered bytes are on disk when it reads them.
    file.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8'));"
                                 "print(d['Fields'][0]['Values'][0]); print(d['Fields'][2]['IndexesOfChecked'])"),
                  path});
    // Also false when python3 cannot be started, so the test needs it on the search path.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The output is taken as UTF-8, so Python has to print in that encoding here.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()), QString::fromUtf8(u8"Ventil № 3, 东侧\n[1, 3]\n"));
}

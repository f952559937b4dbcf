/*
 * Pins the byte layout of two value types on a QDataStream by comparing what they write with bytes
 * assembled by hand, then reads the bytes back and compares the values. Further tests cover a
 * stream cut short, the QMetaType registration that lets a QVariant stream such a value, and the
 * tag made from a build date. Registration is a side effect of constructing an
 * AccessibilitySetting, which therefore comes before the lookups by name.
 */
#include "AppTestSupport.h"

#include "dovran/base/settings/AccessibilitySetting.h"
#include "dovran/base/settings/BaseSetting.h"
#include "dovran/base/types/ReportDocumentHeaderInfo.h"
#include "dovran/base/types/ReportTemplateInfo.h"

#include <QBuffer>
#include <QDate>
#include <QRegularExpression>

using namespace Orlune;

namespace {

template <typename T>
QByteArray streamed(const T &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}

// QDataStream string: 32-bit big-endian byte count, then UTF-16 big-endian; a null string is
// the count 0xFFFFFFFF alone.
QByteArray qstringBytes(const QString &text)
{
    if (text.isNull())
        return QByteArray(4, char(0xFF));
    QByteArray bytes;
    // Two bytes per UTF-16 unit: "Default" has 7 units, so the count is 14 and goes out as 00 00
    // 00 0E.
    const quint32 length = quint32(text.size() * 2);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((length >> shift) & 0xFF));
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

} // namespace

TEST(ValueTypes, ReportTemplateStreamsTwoStringsThenFourBytes)
{
    ReportTemplateInfo info;
    info.templateName = "Default";
    info.contentMode = "DoubleRadioAndCommon";
    info.firstOption = true;
    info.thirdOption = true;
    const QByteArray bytes = streamed(info);
    // The four flags true, false, true, false become 01 00 01 00. The explicit length is needed
    // because the literal holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(bytes, qstringBytes("Default") + qstringBytes("DoubleRadioAndCommon")
                         + QByteArray("\x01\x00\x01\x00", 4));

    ReportTemplateInfo back;
    QDataStream in(bytes);
    in >> back;
    EXPECT_EQ(back, info);
    EXPECT_TRUE(in.atEnd());
}

TEST(ValueTypes, HeaderInfoStreamsFlagsThenTextsThreeTimes)
{
    ReportDocumentHeaderInfo info;
    info.second.secondFlag = true;
    info.second.firstText = "Customer";
    info.third.firstFlag = true;
    info.third.secondText = QString::fromUtf8("Prüfer");
    const QByteArray bytes = streamed(info);
    // The untouched first entry gives two zero flags and two null strings; the other two entries
    // set one flag and one text each, at different places, so a swapped field shows.
    const QByteArray expected = QByteArray(2, 0) + qstringBytes(QString()) + qstringBytes(QString())
        + QByteArray("\x00\x01", 2) + qstringBytes("Customer") + qstringBytes(QString())
        + QByteArray("\x01\x00", 2) + qstringBytes(QString()) + qstringBytes(QString::fromUtf8("Prüfer"));
    EXPECT_EQ(bytes, expected);

    ReportDocumentHeaderInfo back;
    QDataStream in(bytes);
    in >> back;
    EXPECT_EQ(back, info);
}

TEST(ValueTypes, DefaultHeaderInfoStreamsSixFalseFlagsAndSixEmptyTexts)
{
    ReportDocumentHeaderInfo back;
    // Filled beforehand to show that reading overwrites old values even with false and empty ones.
    back.first.firstText = "stale";
    back.first.firstFlag = true;
    QDataStream in(streamed(ReportDocumentHeaderInfo()));
    in >> back;
    for (const ReportDocumentHeaderEntry *entry : {&back.first, &back.second, &back.third}) {
        EXPECT_FALSE(entry->firstFlag || entry->secondFlag);
        EXPECT_TRUE(entry->firstText.isEmpty() && entry->secondText.isEmpty());
    }
    // Per entry, two flags of one byte and two strings that are a four-byte count alone: 3 * 10 =
    // 30 bytes.
    EXPECT_EQ(streamed(ReportDocumentHeaderInfo()).size(), 3 * (1 + 1 + 4 + 4));
}

TEST(ValueTypes, ShortStreamSetsTheStreamStatus)
{
    QByteArray bytes = streamed(ReportTemplateInfo{"a", "b", true, true, true, true});
    // The full stream has 6 + 6 + 4 = 16 bytes, so 14 remain and the last two flags are missing.
    bytes.chop(2);
    ReportTemplateInfo back;
    QDataStream in(bytes);
    in >> back;
    EXPECT_EQ(in.status(), QDataStream::ReadPastEnd);
}

TEST(ValueTypes, RegistrationMakesTheAliasOneTypeAndVariantsConvert)
{
    { AccessibilitySetting registersTypes; }
    const int id = QMetaType::type("ReportTemplateInfo");
    ASSERT_NE(id, int(QMetaType::UnknownType));
    EXPECT_EQ(QMetaType::type("ReportTemplateSelection"), id);
    EXPECT_NE(QMetaType::type("ReportDocumentHeaderInfo"), int(QMetaType::UnknownType));
    // A movable type could be relocated by a plain memory copy; this one must go through its
    // constructors.
    EXPECT_FALSE(QMetaType(id).flags() & QMetaType::MovableType);
    EXPECT_TRUE(QMetaType(id).flags() & QMetaType::NeedsConstruction);
    { AccessibilitySetting registersAgain; }
    EXPECT_EQ(QMetaType::type("ReportTemplateSelection"), id);

    const ReportTemplateInfo info{"T", "M", false, true, false, true};
    EXPECT_EQ(QVariant::fromValue(info).value<ReportTemplateInfo>(), info);
    EXPECT_EQ(QVariant(42).value<ReportTemplateInfo>(), ReportTemplateInfo());

    // A variant of the type goes through the registered stream operators.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(info);
    }
    QVariant back;
    QDataStream in(bytes);
    in >> back;
    EXPECT_EQ(back.value<ReportTemplateInfo>(), info);
}

TEST(ValueTypes, BuildTagsOfBuildDates)
{
    // The dates have the form of __DATE__, which pads a one-digit day with a space. The tag keeps
    // two digits of the year, so 2109 gives 09.
    const std::pair<const char *, const char *> cases[] = {
        {"Jan  1 2030", "build300101"}, {"Jun 30 2024", "build240630"},
        {"Dec 31 2099", "build991231"}, {"Jul  3 2025", "build250703"},
        {"Feb 28 2000", "build000228"}, {"Sep  9 2109", "build090909"},
    };
    for (const auto &[date, tag] : cases)
        EXPECT_EQ(buildDateTag(date), tag) << date;

    const QString version = BaseSetting::buildVersion();
    ASSERT_TRUE(QRegularExpression("^build\\d{6}$").match(version).hasMatch()) << version.toStdString();
    // The pattern alone would accept a month 13; parsing the digits after the five letters of
    // "build" rules that out.
    EXPECT_TRUE(QDate::fromString(version.mid(5), "yyMMdd").isValid());
}

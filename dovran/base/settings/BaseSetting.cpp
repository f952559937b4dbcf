#include "dovran/base/settings/BaseSetting.h"

#include "dovran/base/types/ReportDocumentHeaderInfo.h"
#include "dovran/base/types/ReportTemplateInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Orlune {

BaseSetting::ValueTypesRegistered::ValueTypesRegistered()
{
    registerReportTemplateSelectionType();
    registerReportDocumentHeaderInfoType();
}

BaseSetting::BaseSetting() = default;

BaseSetting::BaseSetting(const QString &group)
{
    m_settings.beginGroup(group);
    m_groupOpen = true;
}

BaseSetting::~BaseSetting()
{
    if (m_groupOpen)
        m_settings.endGroup();
}

bool BaseSetting::restoreDefault() { return true; }

QVariant BaseSetting::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings.value(key, defaultValue);
}

void BaseSetting::setValue(const QString &key, const QVariant &value)
{
    // Every start sets some keys to what they hold: an unchanged store is not written again, which
    // spares rewriting the whole file and waiting for the disk.
    if (m_settings.contains(key) && m_settings.value(key) == value)
        return;
    m_settings.setValue(key, value);
}

bool BaseSetting::commit()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

QString BaseSetting::softwareVersion() { return QStringLiteral("v1.1.5.3"); }

QString BaseSetting::buildVersion() { return buildDateTag(__DATE__); }

QString buildDateTag(const char *buildDate)
{
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(buildDate, kMonths + 3 * i, 3) == 0) {
            month = i + 1;
            break;
        }
    }
    char day[3] = {buildDate[4], buildDate[5], '\0'};
    char year[5] = {buildDate[7], buildDate[8], buildDate[9], buildDate[10], '\0'};
    // Each part is bounded to two digits, so the tag always has 11 characters.
    char tag[12];
    std::snprintf(tag, sizeof tag, "build%02u%02u%02u", unsigned(std::atoi(year)) % 100,
                  unsigned(month) % 100, unsigned(std::atoi(day)) % 100);
    return QString::fromLatin1(tag);
}

} // namespace Orlune

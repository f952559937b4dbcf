#include "dovran/app/record/BaseRecord.h"

#include "dovran/base/text/SharedConstants.h"

#include <QCoreApplication>

namespace Orlune {

BaseRecord::BaseRecord()
    : m_settings(userRecordFilePath(), QSettings::IniFormat)
{
    writeRecordHeader();
}

BaseRecord::BaseRecord(const QString &group)
    : BaseRecord(userRecordFilePath(), group)
{
}

BaseRecord::BaseRecord(const QString &filePath, const QString &group)
    : m_settings(filePath, QSettings::IniFormat)
{
    writeRecordHeader();
    m_settings.beginGroup(group);
    m_groupOpen = true;
}

BaseRecord::~BaseRecord()
{
    if (m_groupOpen)
        m_settings.endGroup();
}

void BaseRecord::writeRecordHeader()
{
    m_settings.beginGroup(QStringLiteral("BaseRecord"));
    setValue(QStringLiteral("RecordVersion"), QStringLiteral("V1.1.0"));
    setValue(QStringLiteral("Organization"), QCoreApplication::organizationName());
    setValue(QStringLiteral("Application"), QCoreApplication::applicationName());
    m_settings.endGroup();
}

QVariant BaseRecord::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings.value(key, defaultValue);
}

void BaseRecord::setValue(const QString &key, const QVariant &value)
{
    // Every record object stamps the header: an unchanged file is not written again, which spares
    // rewriting it and waiting for the disk at each start and export.
    if (m_settings.contains(key) && m_settings.value(key) == value)
        return;
    m_settings.setValue(key, value);
}

void BaseRecord::remove(const QString &key) { m_settings.remove(key); }

} // namespace Orlune

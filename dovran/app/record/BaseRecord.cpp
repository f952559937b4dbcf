#include "dovran/app/record/BaseRecord.h"

#include "dovran/app/text/SharedConstants.h"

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
    m_settings.setValue(QStringLiteral("RecordVersion"), QStringLiteral("V1.1.0"));
    m_settings.setValue(QStringLiteral("Organization"), QCoreApplication::organizationName());
    m_settings.setValue(QStringLiteral("Application"), QCoreApplication::applicationName());
    m_settings.endGroup();
}

QVariant BaseRecord::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings.value(key, defaultValue);
}

void BaseRecord::setValue(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
}

void BaseRecord::remove(const QString &key) { m_settings.remove(key); }

} // namespace Orlune

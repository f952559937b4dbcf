#include "dovran/app/record/CoverPageTableRecord.h"

#include "dovran/app/text/SharedConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orlune {

namespace {

// The personal record's path, after making its folder and file private to the user.
QString privateRecordFile()
{
    const QString path = personalRecordFilePath();
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(QString::fromLocal8Bit(folder))) {
        QDir().mkpath(QFileInfo(QString::fromLocal8Bit(folder)).absolutePath());
        ::mkdir(folder.constData(), 0700);
    }
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    return path;
}

} // namespace

CoverPageTableRecord::CoverPageTableRecord()
    : BaseRecord(privateRecordFile(), QStringLiteral("UserDataRecord"))
{
}

void CoverPageTableRecord::setCoverPageTableCell(const QString &text, bool relevance,
                                                 const QVariant &propertyId, int row, int column)
{
    const QString cell = QStringLiteral("%1%2").arg(row).arg(column);
    setValue(QStringLiteral("CoverPageTableCellText/") + cell, text);
    setValue(QStringLiteral("CoverPageTableCellRelevanyType/") + cell, relevance);
    setValue(QStringLiteral("CoverPageTableCellDocPropertyID/") + cell, propertyId);
}

} // namespace Orlune

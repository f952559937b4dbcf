/*
 * Keeps table cells as three settings values each, under separate key prefixes that end in the
 * cell's row and column digits. The file is prepared with its restricted permissions before the
 * base class opens it. Reading probes cell positions instead of listing keys, and clearing removes
 * the three prefixes whole.
 */
#include "dovran/app/record/CoverPageTableRecord.h"

#include "dovran/base/text/SharedConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orlune {

namespace {

const QString kTextKey = QStringLiteral("CoverPageTableCellText/");
const QString kRelevanceKey = QStringLiteral("CoverPageTableCellRelevanyType/");
const QString kPropertyKey = QStringLiteral("CoverPageTableCellDocPropertyID/");
// Rows 0 to 63 are probed; the bound ends the search, as no row count is stored.
constexpr int kMaxStoredRows = 64;

// With one-digit columns the last digit is the column, so "112" can only mean row 11, column 2.
QString cellSuffix(int row, int column) { return QStringLiteral("%1%2").arg(row).arg(column); }

// The personal record's path, after making its folder and file private to the user.
QString privateRecordFile()
{
    const QString path = personalRecordFilePath();
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(QString::fromLocal8Bit(folder))) {
        // mkpath makes just the parents, with default permissions; the folder itself is left to
        // mkdir so that it starts out as 0700.
        QDir().mkpath(QFileInfo(QString::fromLocal8Bit(folder)).absolutePath());
        ::mkdir(folder.constData(), 0700);
    }
    const QByteArray file = QFile::encodeName(path);
    // There is no O_TRUNC, so stored cells survive. The mode given here applies only to a newly
    // made file, which is why fchmod follows for an existing one. O_NOFOLLOW makes the open fail
    // when the file name is a symbolic link.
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
    const QString cell = cellSuffix(row, column);
    setValue(kTextKey + cell, text);
    setValue(kRelevanceKey + cell, relevance);
    setValue(kPropertyKey + cell, propertyId);
}

QList<QList<CoverPageTableCell>> CoverPageTableRecord::coverPageTableCells(int columns) const
{
    QList<QList<CoverPageTableCell>> rows;
    if (columns < 1 || columns > 9)
        return rows;
    int stored = 0;
    for (int row = 0; row < kMaxStoredRows; ++row) {
        QList<CoverPageTableCell> cells;
        for (int column = 0; column < columns; ++column) {
            const QString cell = cellSuffix(row, column);
            const QVariant text = value(kTextKey + cell);
            // Remembers the last row with a text, not the number of such rows: with rows 0 and 2
            // stored the result has three rows, the middle one with empty cells.
            if (text.isValid())
                stored = row + 1;
            cells.append({text.toString(), value(kRelevanceKey + cell).toBool(), value(kPropertyKey + cell)});
        }
        rows.append(cells);
    }
    return rows.mid(0, stored);
}

void CoverPageTableRecord::clearCoverPageTableCells()
{
    // Without its final "/" the prefix names a group, and removing that takes every cell key below
    // it.
    for (const QString &key : {kTextKey, kRelevanceKey, kPropertyKey})
        remove(key.chopped(1));
}

} // namespace Orlune

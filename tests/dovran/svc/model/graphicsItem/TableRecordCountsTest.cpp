// One rule for the row and column counts of the tables' stream records: a count no table can have
// is refused with a warning, the table keeps everything it had, and the page stops reading.
#include "ReportModelFixture.h"
#include "support/WarningLog.h"

#include "dovran/svc/model/graphicsItem/AbstractTableItem.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/PictureInfoItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/TextAnnotationItemV2.h"

#include <QGraphicsLayout>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// The table readers, each with a page that holds a measurement cell and its table, and the offsets
// of the counts in its record.
struct TableKind
{
    // Also the start of the warning text, so it has to match what the table's reader prints.
    const char *name;
    std::function<ReportCellItem *()> make;
    // Byte offset of the row count in the record. The column count follows directly, four bytes
    // later, because each is a qint32.
    int rowsAt;
    int columnsAt;
};

const TableKind kTables[] = {
    {"picture information", [] { return new PictureInfoItem; }, 4, 8},
    {"annotation", [] { return new TextAnnotationItemV2; }, 4, 8},
    {"custom table", [] { return new CustomTableItem(2, 1); }, 12, 16},
};

struct TablePage
{
    // Declared before page because members are initialised in order and page's initialiser reads
    // it.
    const bool singleLine = false;
    ContentPageItemObj page{singleLine};
    ReportCellItem *table;

    // The measurement cell goes in first and is sized to 520 x 232 (20 * 26 by 4 * 58). The layout
    // is then activated, so state() reports settled sizes and not pending ones.
    explicit TablePage(const TableKind &kind) : table(kind.make())
    {
        auto *picture = new RadiometricCellItem;
        page.lineAt(0)->appendCell(picture);
        picture->setRect(QRectF(0, 0, 20 * 26, 4 * 58), true);
        page.lineAt(1)->appendCell(table);
        page.layout()->activate();
    }
    QByteArray record() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The tests that read a single record set version 0 as well. The byte order stays at the
        // big-endian default, which withCounts relies on.
        out.setVersion(0);
        table->writeStream(out);
        return bytes;
    }
    // What a person would see change.
    QString state() const
    {
        return QString("%1 rows, %2 columns, %3 x %4, max %5 x %6")
            .arg(table->rowCount())
            .arg(table->columnCount())
            .arg(table->rect().width())
            .arg(table->rect().height())
            .arg(table->maxUnits().width())
            .arg(table->maxUnits().height());
    }
};

// Works on its own copy: data() detaches it, so the caller's record stays as it was and can be
// patched again. With 65 rows the four bytes at rowsAt become 00 00 00 41.
QByteArray withCounts(QByteArray record, const TableKind &kind, qint32 rows, qint32 columns)
{
    qToBigEndian(rows, record.data() + kind.rowsAt);
    qToBigEndian(columns, record.data() + kind.columnsAt);
    return record;
}

} // namespace

TEST(TableRecordCounts, CountsNoTableCanHaveAreRefusedWhole)
{
    struct Counts
    {
        qint32 rows;
        qint32 columns;
    };
    // Covers zero, negative numbers, 65 in either direction, the smallest qint32 and a pair whose
    // product, 4,900,000,000, does not fit in 32 bits. Each entry must be refused by every table
    // kind.
    const Counts bad[] = {{0, 1}, {-1, 1}, {65, 1}, {1 << 30, 1}, {qint32(0x80000000), 1},
                          {1, 0}, {1, -3}, {1, 65}, {70000, 70000}};
    for (const TableKind &kind : kTables) {
        TablePage source(kind);
        source.table->setMaxUnits(40, 20);
        const QByteArray good = source.record();
        // The column count takes up the four bytes from columnsAt, so a shorter record would be
        // patched beyond its end.
        ASSERT_GT(good.size(), kind.columnsAt + 4) << kind.name;
        for (const Counts &counts : bad) {
            SCOPED_TRACE(testing::Message() << kind.name << ": " << counts.rows << " rows, " << counts.columns << " columns");
            TablePage target(kind);
            const QString before = target.state();
            // Created after the target is built, so only warnings from the read are collected. The
            // exact comparison below then allows one line and no more.
            keldratest::WarningLog log;
            QDataStream in(withCounts(good, kind, counts.rows, counts.columns));
            in.setVersion(0);
            target.table->readStream(in);
            EXPECT_EQ(in.status(), QDataStream::ReadCorruptData);
            EXPECT_EQ(target.state(), before);
            EXPECT_EQ(log.lines(), QStringList(QString("%1 record with %2 rows and %3 columns refused")
                                                   .arg(kind.name)
                                                   .arg(counts.rows)
                                                   .arg(counts.columns)));
        }
    }
}

TEST(TableRecordCounts, TheLargestTableIsRead)
{
    for (const TableKind &kind : kTables) {
        SCOPED_TRACE(kind.name);
        TablePage source(kind);
        // The custom table takes a total row count. The other kinds are extended through
        // appendRows, which takes the number to add, hence the subtraction of the rows already
        // there.
        if (auto *custom = graphicsItemCast<CustomTableItem>(source.table, CustomTableItemType))
            custom->setRowCount(kMaxTableRows);
        else
            static_cast<TableUnitItem *>(source.table)->appendRows(kMaxTableRows - source.table->rowCount());
        ASSERT_EQ(source.table->rowCount(), kMaxTableRows);
        TablePage target(kind);
        QDataStream in(source.record());
        in.setVersion(0);
        target.table->readStream(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        // Reading must use up the whole record, or the next cell in a page would start in the
        // middle of this one.
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(target.table->rowCount(), kMaxTableRows);
    }
}

TEST(TableRecordCounts, APageStopsAtARefusedTable)
{
    // The cells after a refused table keep their own state: the page reads nothing out of step.
    reporttest::CellKinds kinds;
    TablePage source(kTables[1]);
    source.page.lineAt(2)->appendCell(new reporttest::TestCell(4, 37, "after"));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(3);
        source.page.writeStream(out);
    }
    const QByteArray record = source.record();
    const int at = bytes.indexOf(record);
    // The page is written with the default stream version and the record with version 0, so the
    // search works only while both give the same bytes. Stopping here keeps replace from running
    // with -1.
    ASSERT_GE(at, 0);
    // The patched record has the same length, so everything behind it in the page keeps its
    // position.
    bytes.replace(at, record.size(), withCounts(record, kTables[1], 100000, 1));
    ContentPageItemObj copy;
    keldratest::WarningLog log;
    QDataStream in(bytes);
    copy.readStream(in);
    EXPECT_EQ(in.status(), QDataStream::ReadCorruptData);
    // The cell after the table is still created on its line, but its label stays empty because its
    // own record is not read.
    ASSERT_EQ(copy.lineAt(2)->cellItems().size(), 1);
    EXPECT_EQ(static_cast<reporttest::TestCell *>(copy.lineAt(2)->cellItems().first())->label(), QString())
        << "a cell after the refused table is not read from the bytes that follow it";
    // Asks only that this warning is among the lines, leaving room for others logged while the
    // page is read.
    EXPECT_TRUE(log.lines().contains("annotation record with 100000 rows and 1 columns refused"));
}

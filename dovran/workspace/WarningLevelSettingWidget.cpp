/*
 * Shows the leak levels as editable rows, fills them from one settings string and writes them back
 * on save. An edit in a row arrives as a signal and runs validate() over the whole table, which
 * chains the bounds, compares them and so decides which buttons are usable. Adding and removing
 * happen just above the last row, so the open-ended row stays at the bottom and is renumbered and
 * given a new lower bound.
 */
#include "dovran/workspace/WarningLevelSettingWidget.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/workspace/LevelWidgetItem.h"
#include "dovran/workspace/SettingSaveButtonRow.h"
#include "platform/zorvik/Controls.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <algorithm>

namespace Orlune {
namespace {

constexpr int kMinRows = 5;
constexpr int kMaxRows = 10;
// Caps the upper bound proposed for an added row. It is qint64 because std::min needs both
// arguments of one type.
constexpr qint64 kLargestBound = 9999000;

} // namespace

WarningLevelSettingWidget::WarningLevelSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();
    load();
    connect(m_add, &QPushButton::clicked, this, &WarningLevelSettingWidget::onAddItem);
    connect(m_remove, &QPushButton::clicked, this, &WarningLevelSettingWidget::onRemoveItem);
    connect(m_save, &QPushButton::clicked, this, &WarningLevelSettingWidget::onSave);
}

WarningLevelSettingWidget::~WarningLevelSettingWidget() = default;

void WarningLevelSettingWidget::setUpForm()
{
    setObjectName(QStringLiteral("WarningLevelSettingWidget"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(5);
    grid->setContentsMargins(20, 10, 20, 20);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    auto *title = new ElideLabelBasedLabel(this);
    title->setObjectName(QStringLiteral("levelTitleLabel"));
    title->setText(tr("SpillLevelsName"));
    top->addWidget(title);
    top->addStretch(1);
    const auto iconButton = [this](const char *name, const QString &text, const QString &tip) {
        auto *button = new Zorvik::CIconPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolTip(tip);
        button->setMinimumSize(30, 30);
        QFont font = button->font();
        font.setPixelSize(20);
        font.setBold(true);
        button->setFont(font);
        return button;
    };
    m_add = iconButton("levelAddButton", QStringLiteral("+"), tr("Add"));
    m_remove = iconButton("levelRemoveButton", QString(QChar(0x2212)), tr("DeleteButton"));
    top->addWidget(m_add);
    top->addWidget(m_remove);
    grid->addLayout(top, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("levelSetListWidget"));
    grid->addWidget(m_list, 1, 0);
    grid->addLayout(settingSaveButtonRow(this, tr("SaveName"), QStringLiteral("saveButton"), &m_save), 2, 0);
}

void WarningLevelSettingWidget::load()
{
    const QStringList parts = LocationsSetting().leakLevelData().split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QStringList fields = part.split(QLatin1Char(','));
        // An entry with fewer than three fields makes no row; an empty settings string splits into
        // one empty entry and so gives an empty table.
        if (fields.size() < 3)
            continue;
        LevelWidgetItem *item = newRow();
        item->setData(fields[0].toLongLong(), fields[1].toLongLong(), fields[2].toLongLong());
        insertRow(rowCount(), item);
        // Counted after the insertion: of five entries the fifth brings the count to 5 and becomes
        // the open-ended row.
        if (parts.size() == rowCount())
            item->makeLast();
    }
    m_remove->setEnabled(rowCount() != kMinRows);
    m_add->setEnabled(rowCount() != kMaxRows);
}

LevelWidgetItem *WarningLevelSettingWidget::row(int index) const
{
    // The cast holds because insertRow() gives each list entry a LevelWidgetItem; the index must
    // lie between 0 and rowCount() - 1.
    return static_cast<LevelWidgetItem *>(m_list->itemWidget(m_list->item(index)));
}

int WarningLevelSettingWidget::rowCount() const { return m_list->count(); }

LevelWidgetItem *WarningLevelSettingWidget::newRow()
{
    auto *item = new LevelWidgetItem;
    // The level number is passed on but not used, since a changed upper bound also moves the lower
    // bound of the row below.
    connect(item, &LevelWidgetItem::signalMaxValueChanged, this,
            [this](unsigned int level) { onLevelDataChanged(int(level)); });
    return item;
}

void WarningLevelSettingWidget::insertRow(int index, LevelWidgetItem *item)
{
    auto *listItem = new QListWidgetItem;
    listItem->setSizeHint(QSize(item->sizeHint().width(), 42));
    // A widget can be set only on an entry that is already in the list.
    m_list->insertItem(index, listItem);
    m_list->setItemWidget(listItem, item);
}

bool WarningLevelSettingWidget::validate(qint64 *badLevel)
{
    const int n = rowCount();
    if (badLevel)
        *badLevel = 0;
    if (n < 2)
        return false;
    // The lower bounds are chained before any is compared. With upper bounds 100 and 50 the second
    // row becomes 100 to 50 and fails. The last row has no upper bound to test and gets its lower
    // bound once the others pass.
    for (int i = 0; i < n - 1; ++i)
        row(i)->setMin(i == 0 ? 0 : row(i - 1)->max());
    for (int i = 0; i < n - 1; ++i) {
        const bool valid = row(i)->min() < row(i)->max();
        row(i)->setValidState(valid);
        if (!valid) {
            if (badLevel)
                *badLevel = row(i)->level();
            return false;
        }
    }
    row(n - 1)->setMin(row(n - 2)->max());
    return true;
}

void WarningLevelSettingWidget::updateButtons(bool valid)
{
    m_save->setEnabled(valid);
    m_add->setEnabled(valid && rowCount() < kMaxRows);
    m_remove->setEnabled(valid && rowCount() > kMinRows);
}

void WarningLevelSettingWidget::onAddItem()
{
    const int n = rowCount();
    if (n >= kMaxRows || n < 2)
        return;
    // Index n - 2 is the row above the open-ended one. With five rows and 3000 as its upper bound,
    // the new row becomes level 5 with 3000 to 4000 at index 4, and the old last row moves to
    // index 5 as level 6.
    const qint64 before = row(n - 2)->max();
    LevelWidgetItem *item = newRow();
    item->setData(n, before, std::min(before + 1000, kLargestBound));
    insertRow(n - 1, item);
    LevelWidgetItem *last = row(n);
    last->setLevel(n + 1);
    last->setMin(item->max());
    last->makeLast();
    m_save->setEnabled(validate());
    m_add->setEnabled(rowCount() < kMaxRows);
    m_remove->setEnabled(true);
}

void WarningLevelSettingWidget::onRemoveItem()
{
    const int n = rowCount();
    if (n <= kMinRows)
        return;
    // With six rows, index 4 is dropped. Its widget goes first, while the entry can still look it
    // up; takeItem() then hands the entry over, so it must be deleted here. The open-ended row now
    // sits at index 4 and takes level 5.
    QListWidgetItem *listItem = m_list->item(n - 2);
    delete m_list->itemWidget(listItem);
    delete m_list->takeItem(n - 2);
    LevelWidgetItem *last = row(n - 2);
    last->setLevel(n - 1);
    last->setMin(row(n - 3)->max());
    last->makeLast();
    m_save->setEnabled(validate());
    m_remove->setEnabled(rowCount() > kMinRows);
    m_add->setEnabled(true);
}

void WarningLevelSettingWidget::onLevelDataChanged(int) { updateButtons(validate()); }

void WarningLevelSettingWidget::onSave()
{
    qint64 badLevel = 0;
    // Checked again because the slot is public and can run without the button; this also refreshes
    // the lower bounds about to be written.
    if (!validate(&badLevel)) {
        m_notice.show(m_save, false, tr("LevelNotSaved %1").arg(badLevel));
        return;
    }
    QStringList entries;
    for (int i = 0; i < rowCount(); ++i) {
        const LevelWidgetItem *item = row(i);
        entries << QStringLiteral("%1,%2,%3").arg(item->level()).arg(item->min()).arg(item->max());
    }
    LocationsSetting setting;
    setting.setLeakLevelSet();
    setting.setValue(SettingKeys::kLeakLevelData, entries.join(QLatin1Char(';')));
    const bool stored = setting.commit();
    for (int i = 0; i < rowCount() - 1; ++i) {
        LevelWidgetItem *item = row(i);
        item->setData(item->level(), item->min(), item->max());
    }
    if (TServer::instance)
        emit TServer::instance->signalGlobalLevelDefinitionChanged();
    if (stored)
        m_notice.show(m_save, true, tr("SaveSuccess"));
    else
        m_notice.show(m_save, false, tr("SettingsNotSaved"));
}

} // namespace Orlune

#pragma once

#include "dovran/workspace/SettingSaveNotice.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace Orlune {

class LevelWidgetItem;

// Page 3 of the settings dialog: the leak level table of the "locations" group
// ("leakLevelData_sccmUnit", "n,min,max;..." in sccm), 5 to 10 rows shown in the leak-rate unit.
// Each row's lower bound is the previous row's upper bound and the last row is open-ended; the
// bounds must increase strictly: the first row that breaks this turns red and save, add and
// remove are disabled until it is mended. GUI thread only; needs TServer::instance for the save.
class WarningLevelSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WarningLevelSettingWidget(QWidget *parent = nullptr);
    ~WarningLevelSettingWidget() override;

    const SettingSaveNotice &saveNotice() const { return m_notice; }

public slots:
    void onAddItem();
    void onRemoveItem();
    void onLevelDataChanged(int iLevel);
    void onSave();

private:
    void setUpForm();
    void load();
    LevelWidgetItem *row(int index) const;
    int rowCount() const;
    LevelWidgetItem *newRow();
    void insertRow(int index, LevelWidgetItem *item);
    // True when the bounds increase; otherwise the level number of the first offending row in
    // *badLevel (0 when the table has fewer than two rows).
    bool validate(qint64 *badLevel = nullptr);
    void updateButtons(bool valid);

    QListWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_save = nullptr;
    SettingSaveNotice m_notice;
};

} // namespace Orlune

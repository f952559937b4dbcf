#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

class QListView;
class QStackedWidget;
class QStandardItemModel;

namespace Orlune {

// The modal settings dialog: a page list on the left whose click shows that page in the stack on
// the right. Each page saves its own values; the dialog saves nothing on closing.
class SettingDialog : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit SettingDialog(QWidget *parent = nullptr);
    ~SettingDialog() override;

    // Appends a page under the given list text; its row is its index in the stack.
    void addPage(const QString &listText, QWidget *page);

private:
    QListView *m_settingListView;
    QStackedWidget *m_settingStackedWidget;
    QStandardItemModel *m_model;
};

} // namespace Orlune

#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

class QListView;
class QStackedWidget;
class QStandardItemModel;

namespace Orlune {

class PreferenceSettingWidget;

// The modal settings dialog, fixed at 800 x 600: a page list on the left whose click shows that
// page in the stack on the right. The pages load their values from the settings store when the
// dialog is built and each saves with its own button; the dialog saves nothing on closing, so
// build a new one for every opening. Needs TServer::instance (the pages emit its change signals).
class SettingDialog : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit SettingDialog(QWidget *parent = nullptr);
    ~SettingDialog() override;

private:
    void setUpForm();
    void addPage(const QString &listText, QWidget *page);

    QListView *m_settingListView = nullptr;
    QStackedWidget *m_settingStackedWidget = nullptr;
    QStandardItemModel *m_model = nullptr;
    PreferenceSettingWidget *m_preferencePage = nullptr;
};

} // namespace Orlune

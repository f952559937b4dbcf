#include "dovran/workspace/SettingDialog.h"

#include <QHBoxLayout>
#include <QListView>
#include <QStackedWidget>
#include <QStandardItemModel>

namespace Orlune {

SettingDialog::SettingDialog(QWidget *parent)
    : Zorvik::CBaseDialogWithBottom(parent)
{
    QWidget *form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("SettingDialog"));
    setWindowTitle(tr("SettingDialog"));
    SetTitle(windowTitle());
    resize(883, 509);
    setMinimumSize(450, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_settingListView = new QListView(form);
    m_settingListView->setObjectName(QStringLiteral("settingListView"));
    m_settingListView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_settingListView->setMinimumWidth(150);
    m_settingListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_settingStackedWidget = new QStackedWidget(form);
    m_settingStackedWidget->setObjectName(QStringLiteral("settingStackedWidget"));
    m_settingStackedWidget->setMinimumWidth(600);

    auto *outer = new QHBoxLayout(form);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(10);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QHBoxLayout;
    inner->setObjectName(QStringLiteral("horizontalLayout_2"));
    inner->setSpacing(0);
    inner->addWidget(m_settingListView);
    inner->addWidget(m_settingStackedWidget);
    outer->addLayout(inner);

    m_model = new QStandardItemModel(m_settingListView);
    m_settingListView->setModel(m_model);
    connect(m_settingListView, &QListView::clicked, this,
            [this](const QModelIndex &index) { m_settingStackedWidget->setCurrentIndex(index.row()); });
}

SettingDialog::~SettingDialog() = default;

void SettingDialog::addPage(const QString &listText, QWidget *page)
{
    m_model->appendRow(new QStandardItem(QStringLiteral("   ") + listText));
    m_settingStackedWidget->addWidget(page);
}

} // namespace Orlune

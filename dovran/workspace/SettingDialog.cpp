/*
 * Builds a settings window whose list on the left picks the page shown on the right. List and
 * stack are tied by position alone: addPage() adds one row and one page together, and the row
 * number later serves as the stack index. The constructor has to lay out the form first, then fill
 * the model, then attach it, since each step uses what the one before made.
 */
#include "dovran/workspace/SettingDialog.h"

#include "dovran/workspace/CompressedAirSettingWidget.h"
#include "dovran/workspace/DialogAbout.h"
#include "dovran/workspace/ParameterSettingWidget.h"
#include "dovran/workspace/PreferenceSettingWidget.h"
#include "dovran/workspace/WarningLevelSettingWidget.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QStackedWidget>
#include <QStandardItemModel>

namespace Orlune {

SettingDialog::SettingDialog(QWidget *parent)
    : Zorvik::CBaseDialogWithBottom(parent)
{
    setUpForm();
    setFixedSize(800, 600);
    SetCloseBtnVisible(true);
    SetTitle(tr("Set"));
    HideBottom();

    m_model = new QStandardItemModel(m_settingListView);
    m_preferencePage = new PreferenceSettingWidget(this);
    addPage(tr("PreferenceName"), m_preferencePage);
    addPage(tr("CannedGasParameterName"), new ParameterSettingWidget(this));
    addPage(tr("CompressedAirParamName"), new CompressedAirSettingWidget(this));
    addPage(tr("SpillLevelsName"), new WarningLevelSettingWidget(this));
    // Made without a parent, unlike the pages above; the stack takes ownership when addPage() adds
    // it.
    addPage(tr("VersionInformation"), new DialogAbout);
    // setModel() gives the view a new selection model, so the connection below has to come after
    // it. Row 0 is selected before that connection exists and needs no page switch: a stack
    // already shows the first page added to it.
    m_settingListView->setModel(m_model);
    m_settingListView->setCurrentIndex(m_model->index(0, 0));
    m_settingListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The page follows the highlighted row, whether a click or the arrow keys moved it: a
    // highlight over one entry beside another entry's page would misname what is shown.
    connect(m_settingListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { m_settingStackedWidget->setCurrentIndex(index.row()); });
}

SettingDialog::~SettingDialog() = default;

void SettingDialog::setUpForm()
{
    QWidget *form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("SettingDialog"));
    setWindowTitle(tr("SettingDialog"));
    // The constructor's setFixedSize() runs later and replaces this minimum.
    setMinimumSize(450, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_settingListView = new QListView(form);
    m_settingListView->setObjectName(QStringLiteral("settingListView"));
    m_settingListView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_settingListView->setMinimumWidth(150);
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
}

void SettingDialog::addPage(const QString &listText, QWidget *page)
{
    // Both calls must stay paired: a row without a page, or pages added in another order, would
    // put the wrong page behind later rows.
    m_model->appendRow(new QStandardItem(QStringLiteral("   ") + listText));
    m_settingStackedWidget->addWidget(page);
}

} // namespace Orlune

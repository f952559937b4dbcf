/*
 * Lets a person tick loaded pictures and hands on the ids and paths of the ticked ones. The
 * constructor builds an empty dialog; initPictureList must follow to fill the source model, set
 * the title and choose the filter. The view shows the filtered proxy, while the ticks live in the
 * source model, where onConfirm collects them. The handlers keep the ticks, the select-all box and
 * the count label in step, and the confirm button follows the label's text.
 */
#include "dovran/workspace/ImageSelectWidget.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/workspace/AudioPicturesSortProxyModel.h"
#include "dovran/workspace/ImageItemDelegate.h"
#include "dovran/workspace/ImageSelectRoles.h"
#include "dovran/workspace/ImageSortFilterProxyModel.h"
#include "dovran/workspace/WorkspaceResources.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Orlune {

namespace {

// The type values are the combo entries' data and equal the pictures' detect modes. A filter mode
// is one higher than its type, because 0 stands for no restriction: gas leak is type 1 but filter
// 2.
enum PictureTypeData { PartialDischargeType = 0, GasLeakType = 1 };
enum FilterMode { AllPictures = 0, PartialDischargeOnly = 1, GasLeakOnly = 2 };

} // namespace

ImageSelectWidget::ImageSelectWidget(int mode, QWidget *parent) : Zorvik::CBaseDialogWithBottom(parent), m_mode(mode)
{
    initWorkspaceResources();
    setupForm(GetSetUpUiWidget());
    // Four cards of 242 pixels take 968 of the 1020, which leaves 52 for margins and the scroll
    // bar. A wider card or a narrower dialog drops the list to three in a row.
    setFixedSize(1020, 700);
    SetCloseBtnVisible(true);

    m_delegate = new ImageItemDelegate(listView);
    m_model = new QStandardItemModel(listView);
    m_proxy = new ImageSortFilterProxyModel(listView);
    m_proxy->setSourceModel(m_model);
    listView->setModel(m_proxy);
    listView->setItemDelegate(m_delegate);
    listView->setFlow(QListView::LeftToRight);
    listView->setWrapping(true);
    listView->setResizeMode(QListView::Adjust);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView->setMouseTracking(true);

    SetConfirmBtnText(tr("Confirm"));
    SetCancelBtnText(tr("Close"));
    SetCancelBtnVisible(true);
    labelPicType->setText(tr("PictureType"));
    chosenNumLabel->setText(QStringLiteral("0"));
    updateConfirmButton();

    connect(listView, &QAbstractItemView::clicked, this, &ImageSelectWidget::onItemClicked);
    connect(picTypeCombo, &QComboBox::currentTextChanged, this, &ImageSelectWidget::onPictureTypeChanged);
    connect(this, &Zorvik::CBaseDialogWithBottom::SignalOk, this, &ImageSelectWidget::onConfirm);
    // Connected to clicked, which setCheckState does not emit. With a state-change signal, ticking
    // one card would make the box partially checked, and the select-all handler would then tick
    // every shown card.
    connect(selectAllCheckBox, &QAbstractButton::clicked, this, &ImageSelectWidget::onSelectAllClicked);
}

ImageSelectWidget::~ImageSelectWidget()
{
    // The view lets go of the proxy before it is deleted, and the proxy goes before the model it
    // reads. All three objects are children of the list view; deleting them here takes them off
    // its child list, so they are not deleted twice.
    listView->setModel(nullptr);
    delete m_proxy;
    delete m_model;
    delete m_delegate;
}

void ImageSelectWidget::setupForm(QWidget *form)
{
    form->setObjectName(QStringLiteral("ImageSelectWidget"));
    form->resize(573, 397);
    form->setWindowTitle(tr("ImageSelectWidget"));
    auto *grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(6);
    const int defaultBottom = grid->contentsMargins().bottom();
    // Narrow side margins leave the list room for four cards within the dialog's width: the list
    // lays its cards out beside the room of a scroll bar, shown or not.
    grid->setContentsMargins(4, 16, 4, defaultBottom);
    auto *column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(16);
    grid->addLayout(column, 0, 0, 1, 2);

    auto *bar = new QHBoxLayout();
    bar->setObjectName(QStringLiteral("horizontalLayout_3"));
    bar->setSpacing(8);
    const QMargins barMargins = bar->contentsMargins();
    bar->setContentsMargins(8, barMargins.top(), 0, barMargins.bottom());
    labelPicType = new Zorvik::CLabel(form);
    labelPicType->setObjectName(QStringLiteral("labelPicType"));
    picTypeCombo = new Zorvik::CEditComboBox(form);
    picTypeCombo->setObjectName(QStringLiteral("picTypeCombo"));
    picTypeCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    picTypeCombo->setMinimumSize(120, 28);
    picTypeCombo->setMaximumSize(180, 28);
    selectAllCheckBox = new Zorvik::CCheckBox(tr("SelectAll"), form);
    selectAllCheckBox->setObjectName(QStringLiteral("selectAllCheckBox"));
    selectAllCheckBox->setFixedHeight(24);
    line = new QFrame(form);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(1, 12);
    line->setStyleSheet(QStringLiteral("border:none;\nwidth:1px;\nbackground-color:#666666;"));
    label = new Zorvik::CLabel(tr("SelectedName"), form);
    label->setObjectName(QStringLiteral("label"));
    label->setFixedHeight(24);
    chosenNumLabel = new Zorvik::CLabel(form);
    chosenNumLabel->setObjectName(QStringLiteral("chosenNumLabel"));
    chosenNumLabel->setFixedSize(24, 24);
    bar->addWidget(labelPicType);
    bar->addWidget(picTypeCombo);
    bar->addItem(new QSpacerItem(68, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bar->addWidget(selectAllCheckBox);
    bar->addWidget(line);
    bar->addWidget(label);
    bar->addWidget(chosenNumLabel);
    column->addLayout(bar);

    allPictureWidget = new QWidget(form);
    allPictureWidget->setObjectName(QStringLiteral("allPictureWidget"));
    auto *listGrid = new QGridLayout(allPictureWidget);
    listGrid->setObjectName(QStringLiteral("gridLayout"));
    listGrid->setSpacing(6);
    listGrid->setContentsMargins(0, 0, 0, 0);
    listView = new Zorvik::CListView(allPictureWidget);
    listView->setObjectName(QStringLiteral("listView"));
    listGrid->addWidget(listView, 1, 0, 1, 2);
    column->addWidget(allPictureWidget);
}

// Without a manager or pictures it returns before the title, filter and combo are set; the confirm
// button then stays disabled, as the constructor left it.
void ImageSelectWidget::initPictureList()
{
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager)
        return;
    const auto pictures = manager->pictures();
    if (pictures.empty())
        return;
    // In the file list's order, so that a person finds each card where the list has it.
    std::vector<const AudioPicture *> listed;
    for (const auto &entry : pictures)
        listed.push_back(entry.second);
    // Stable, so pictures that compare equal keep the manager's order.
    std::stable_sort(listed.begin(), listed.end(), [](const AudioPicture *a, const AudioPicture *b) {
        return AudioPicturesSortProxyModel::listedBefore(*a, *b);
    });

    m_model->clear();
    bool anyPartialDischarge = false;
    // The cards take what they need as item data, so no picture pointer is kept after this call.
    // The model owns the items once they are appended.
    for (const AudioPicture *picture : listed) {
        auto *item = new QStandardItem;
        item->setEditable(false);
        item->setData(false, ImageSelectRoles::Ticked);
        item->setData(picture->id(), ImageSelectRoles::PictureId);
        item->setData(QFileInfo(picture->filePath()).absoluteFilePath(), ImageSelectRoles::FilePath);
        item->setData(picture->name(), ImageSelectRoles::Name);
        // The casts here and below store exactly the types that ImageSelectRoles names for these
        // roles.
        item->setData(qint64(picture->captureTime()), ImageSelectRoles::CaptureTime);
        item->setData(int(picture->detectMode()), ImageSelectRoles::DetectMode);
        m_model->appendRow(item);
        anyPartialDischarge = anyPartialDischarge || picture->detectMode() == 0;
    }

    picTypeCombo->clear();
    switch (m_mode) {
    case ReportMode:
        SetTitle(tr("Export ReportName"));
        picTypeCombo->addItem(tr("Local dischargeName"), int(PartialDischargeType));
        picTypeCombo->addItem(tr("Gas leaksName"), int(GasLeakType));
        // Reports open on partial discharge as soon as one such picture is loaded, even among many
        // gas leaks; otherwise on gas leaks. The first entry added to an empty combo becomes
        // current by itself, so setCurrentIndex(0) may change nothing and emit nothing. The filter
        // is therefore set directly and does not wait for onPictureTypeChanged.
        m_proxy->setFilterMode(anyPartialDischarge ? PartialDischargeOnly : GasLeakOnly);
        picTypeCombo->setCurrentIndex(anyPartialDischarge ? 0 : 1);
        break;
    case SaveInPlaceMode:
    case SaveIntoFolderMode:
        // Saving does not depend on the picture type, so all cards are listed together and the
        // combo stays empty and hidden.
        m_proxy->setFilterMode(AllPictures);
        picTypeCombo->hide();
        labelPicType->hide();
        SetTitle(m_mode == SaveInPlaceMode ? tr("batchSaveButton") : tr("SaveBatchAsButton"));
        break;
    default:
        break;
    }
}

void ImageSelectWidget::updateConfirmButton()
{
    // The label's text is the only record of the count, so callers must set it before they call
    // this.
    GetConfirmBtn()->setEnabled(chosenNumLabel->text().trimmed() != QLatin1String("0"));
}

void ImageSelectWidget::onPictureTypeChanged()
{
    selectAllCheckBox->setCheckState(Qt::Unchecked);
    chosenNumLabel->setText(QStringLiteral("0"));
    updateConfirmButton();
    // Every row of the source model is cleared, not only the shown ones. onConfirm reads all rows,
    // so a tick left behind the filter would be handed on with pictures of the other type.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row)->setData(false, ImageSelectRoles::Ticked);
    // Without a current entry the data is invalid and reads as 0, the partial discharge type.
    // initPictureList therefore sets its filter after it has cleared the combo.
    const int type = picTypeCombo->currentData(Qt::UserRole).toInt();
    if (type == PartialDischargeType)
        m_proxy->setFilterMode(PartialDischargeOnly);
    else if (type == GasLeakType)
        m_proxy->setFilterMode(GasLeakOnly);
}

void ImageSelectWidget::onItemClicked(const QModelIndex &index)
{
    // The view reports rows of the proxy. Under a filter they differ from the model's rows, so
    // using the index unmapped would tick another picture. A click anywhere on the card flips its
    // tick.
    const QModelIndex source = m_proxy->mapToSource(index);
    if (QStandardItem *item = m_model->itemFromIndex(source))
        item->setData(!item->data(ImageSelectRoles::Ticked).toBool(), ImageSelectRoles::Ticked);
    int ticked = 0;
    // Counted through the proxy, so that "all" means all cards shown. With 5 shown, 2 ticked give
    // a partial box and "2", and 5 ticked give a checked box and "5".
    const int visible = m_proxy->rowCount();
    for (int row = 0; row < visible; ++row)
        ticked += m_proxy->index(row, 0).data(ImageSelectRoles::Ticked).toBool() ? 1 : 0;
    if (ticked == visible)
        selectAllCheckBox->setCheckState(Qt::Checked);
    else
        selectAllCheckBox->setCheckState(ticked > 0 ? Qt::PartiallyChecked : Qt::Unchecked);
    chosenNumLabel->setText(QString::number(ticked));
    updateConfirmButton();
}

void ImageSelectWidget::setVisibleRowsTicked(bool ticked)
{
    // Writing through the proxy reaches only the cards that pass the filter, and the proxy passes
    // each value on to the source model.
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        m_proxy->setData(m_proxy->index(row, 0), ticked, ImageSelectRoles::Ticked);
}

void ImageSelectWidget::onSelectAllClicked()
{
    // The box has already changed state when clicked arrives. Once onItemClicked has made it
    // partially checked, Qt keeps it tristate, and a click on the unchecked box then gives
    // partially checked. That state counts as select all too and is forced to checked below.
    if (selectAllCheckBox->checkState() == Qt::Unchecked) {
        chosenNumLabel->setText(QStringLiteral("0"));
        setVisibleRowsTicked(false);
    } else {
        selectAllCheckBox->setCheckState(Qt::Checked);
        chosenNumLabel->setText(QString::number(m_proxy->rowCount()));
        setVisibleRowsTicked(true);
    }
    updateConfirmButton();
}

void ImageSelectWidget::onConfirm()
{
    // Emptied first, so that a second confirmation does not add to the first. Both lists grow
    // together: entry i of each belongs to the same card, in the file list's order. The paths are
    // those stored when the cards were filled, not read again from the pictures.
    m_selectedIds.clear();
    m_selectedPaths.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QStandardItem *item = m_model->item(row);
        if (item->data(ImageSelectRoles::Ticked).toBool()) {
            m_selectedIds << item->data(ImageSelectRoles::PictureId).toString();
            m_selectedPaths << item->data(ImageSelectRoles::FilePath).toString();
        }
    }
}

} // namespace Orlune

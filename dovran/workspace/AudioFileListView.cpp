#include "dovran/workspace/AudioFileListView.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picturewidgets/AudioPubicFuncDialog.h"
#include "dovran/workspace/AudioFileListViewDelegate.h"
#include "dovran/workspace/AudioFileListViewModel.h"
#include "dovran/workspace/AudioPicturesSortProxyModel.h"
#include "dovran/workspace/WorkspaceResources.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QMouseEvent>

#include <algorithm>

namespace Orlune {

namespace {

// Set once the person has confirmed a removal: the plain question is not asked again this run.
bool deleteQuestionAsked = false;

QStandardItem *pictureItem(const AudioPicture &picture)
{
    auto *item = new QStandardItem();
    item->setData(picture.id(), PictureIdRole);
    item->setData(picture.name(), PictureNameRole);
    item->setData(picture.filePath(), PicturePathRole);
    item->setData(AudioPicturesSortProxyModel::cardTime(picture), CaptureTimeRole);
    if (picture.detectMode() == 0)
        item->setData(QStringLiteral("PD"), DetectModeTextRole);
    else if (picture.detectMode() == 1)
        item->setData(QStringLiteral("LD"), DetectModeTextRole);
    return item;
}

} // namespace

AudioFileListView::AudioFileListView(QWidget *parent) : Zorvik::CListView(parent)
{
    initWorkspaceResources();
    initView();
    initConnections();
}

AudioFileListView::~AudioFileListView() = default;

void AudioFileListView::initView()
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSpacing(12);
    setMouseTracking(true);
    // Without hover events the view never marks a card as under the pointer, and the delegate
    // would hide the delete cross and the outline for good.
    viewport()->setAttribute(Qt::WA_Hover);
    m_model = new AudioFileListViewModel(this);
    m_proxy = new AudioPicturesSortProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_delegate = new AudioFileListViewDelegate(this);
    setItemDelegate(m_delegate);
    setModel(m_proxy);
    m_proxy->sort(0, Qt::DescendingOrder);
}

void AudioFileListView::initConnections()
{
    if (AudioPictureManager *manager = AudioPictureManager::find()) {
        connect(manager, &AudioPictureManager::signalDataReset, this, &AudioFileListView::onDataReset);
        connect(manager, &AudioPictureManager::signalDeletePic, this, &AudioFileListView::onDeleteItem);
        connect(manager, &AudioPictureManager::signalCurImgCfgChanged, viewport(), qOverload<>(&QWidget::update));
    }
    // Analysis values and notes are written into the picture without a signal; the unsaved mark
    // follows when the person leaves the field they edited.
    connect(qApp, &QApplication::focusChanged, viewport(), qOverload<>(&QWidget::update));
    if (AudioPictureManager *manager = AudioPictureManager::find()) {
        connect(manager, &AudioPictureManager::signalClear, m_model, [this] {
            m_shownId.clear();
            m_model->clear();
        });
    }
    connect(this, &AudioFileListView::signalDelete, this, &AudioFileListView::onDeleteItemFromUi);
    // Clicks, the arrow keys and the removal of the current card all move the view's current
    // index, which makes a picture current.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!m_removingRow)
                    onSelectedItemChanged(current);
            });
    // A click on the card that is already current moves no index; it counts when a save marked
    // the picture for reload.
    connect(this, &QAbstractItemView::clicked, this, &AudioFileListView::onSelectedItemChanged);
}

void AudioFileListView::onDataReset()
{
    m_model->clear();
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager)
        return;
    QList<QStandardItem *> items;
    for (const auto &entry : manager->pictures())
        items.append(pictureItem(*entry.second));
    m_model->insertColumn(0, items);
    m_proxy->setSourceModel(m_model);
    m_shownId.clear();
    setCurrentIndex(m_proxy->index(0, 0));
    onSelectedItemChanged(m_proxy->index(0, 0));
}

void AudioFileListView::onSelectedItemChanged(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString id = index.data(PictureIdRole).toString();
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager || !manager->picture(id))
        return;
    // The picture shown is shown again only when a save of its file marked it for reload: the
    // window then reads the file anew, so that a later save never writes the stale picture over
    // the file the batch just wrote.
    if (id == m_shownId && !manager->picture(id)->reloadPending())
        return;
    m_shownId = id;
    manager->setCurrentPictureId(id);
    viewport()->update();
    emit signalCurrentPicChanged(id);
}

bool AudioFileListView::onDeleteCross(const QMouseEvent *event) const
{
    const QModelIndex index = indexAt(event->pos());
    return index.isValid() && event->button() == Qt::LeftButton
        && AudioFileListViewDelegate::hits(AudioFileListViewDelegate::deleteRect(),
                                           event->pos() - visualRect(index).topLeft());
}

void AudioFileListView::mousePressEvent(QMouseEvent *event)
{
    // A press on a card's cross must not make that card current just before it goes.
    if (onDeleteCross(event))
        return;
    Zorvik::CListView::mousePressEvent(event);
}

void AudioFileListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (onDeleteCross(event)) {
        emit signalDelete(indexAt(event->pos()));
        return;
    }
    Zorvik::CListView::mouseReleaseEvent(event);
}

void AudioFileListView::resetDeleteQuestion() { deleteQuestionAsked = false; }

void AudioFileListView::onDeleteItemFromUi(const QModelIndex &index)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    const QString id = index.data(PictureIdRole).toString();
    const AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    // Edits that no save has written are asked about at every removal; the plain question only
    // until the person has once confirmed it.
    const bool unsaved = picture && picture->hasUnsavedEdits();
    if (!deleteQuestionAsked || unsaved) {
        const QString question = unsaved ? tr("The picture has unsaved edits removeMsg")
                                         : tr("The operation will move picture from listMsg");
        if (AudioPubicFuncDialog::showConfirmDialog(this, Zorvik::ModalTipQuestion, question) != QDialog::Accepted)
            return;
        deleteQuestionAsked = true;
    }
    if (manager)
        manager->deletePicture(id);
}

void AudioFileListView::onDeleteItem(const QString &id)
{
    const QModelIndexList hits =
        m_model->match(m_model->index(0, 0), PictureIdRole, id, 1, Qt::MatchStartsWith | Qt::MatchWrap);
    if (hits.isEmpty())
        return;
    // The removed card's neighbour becomes current: the one above it, or the one below when it was
    // the first.
    const int removedRow = m_proxy->mapFromSource(hits.first()).row();
    const bool wasCurrent = currentIndex().isValid() && currentIndex().row() == removedRow;
    // The selection model moves the current index off a removed row on its own, possibly
    // downwards; the neighbour rule below decides instead.
    m_removingRow = true;
    m_model->removeRow(hits.first().row());
    m_removingRow = false;
    if (wasCurrent && m_proxy->rowCount() > 0)
        setCurrentIndex(m_proxy->index(std::max(0, removedRow - 1), 0));
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        emit signalListViewClear();
    else
        onSelectedItemChanged(current);
}

} // namespace Orlune

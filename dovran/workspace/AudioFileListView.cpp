#include "dovran/workspace/AudioFileListView.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/AudioFileListViewDelegate.h"
#include "dovran/workspace/AudioFileListViewModel.h"
#include "dovran/workspace/AudioPicturesSortProxyModel.h"
#include "dovran/workspace/WorkspaceResources.h"

#include <QDateTime>
#include <QDialog>
#include <QMouseEvent>

#include <algorithm>

namespace Orlune {

namespace {

// Asked once per program run, whatever the answer.
bool deleteQuestionAsked = false;

QStandardItem *pictureItem(const AudioPicture &picture)
{
    auto *item = new QStandardItem();
    item->setData(picture.id(), PictureIdRole);
    item->setData(picture.name(), PictureNameRole);
    item->setData(picture.filePath(), PicturePathRole);
    item->setData(QDateTime::fromTime_t(uint(picture.captureTime())), CaptureTimeRole);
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
    // The removal that painting asks for waits until the paint is over.
    connect(m_delegate, &AudioFileListViewDelegate::signalPicDisppear, this, &AudioFileListView::onPicDisppear,
            Qt::QueuedConnection);
    if (AudioPictureManager *manager = AudioPictureManager::find()) {
        connect(manager, &AudioPictureManager::signalDataReset, this, &AudioFileListView::onDataReset);
        connect(manager, &AudioPictureManager::signalDeletePic, this, &AudioFileListView::onDeleteItem);
        connect(manager, &AudioPictureManager::signalClear, m_model, [this] { m_model->clear(); });
    }
    connect(this, &AudioFileListView::signalDelete, this, &AudioFileListView::onDeleteItemFromUi);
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
    manager->setCurrentPictureId(id);
    viewport()->update();
    emit signalCurrentPicChanged(id);
}

void AudioFileListView::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        const QPoint local = event->pos() - visualRect(index).topLeft();
        if (AudioFileListViewDelegate::hits(AudioFileListViewDelegate::deleteRect(), local)
            && event->button() == Qt::LeftButton) {
            emit signalDelete(index);
            return;
        }
    }
    Zorvik::CListView::mouseReleaseEvent(event);
}

void AudioFileListView::onDeleteItemFromUi(const QModelIndex &index)
{
    if (!deleteQuestionAsked) {
        const int answer =
            AudioPubicFunc::showConfirmDialog(this, 3, tr("The operation will move picture from listMsg"));
        deleteQuestionAsked = true;
        if (answer != QDialog::Accepted)
            return;
    }
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->deletePicture(index.data(PictureIdRole).toString());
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
    m_model->removeRow(hits.first().row());
    if (wasCurrent && m_proxy->rowCount() > 0)
        setCurrentIndex(m_proxy->index(std::max(0, removedRow - 1), 0));
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        emit signalListViewClear();
    else
        onSelectedItemChanged(current);
}

void AudioFileListView::onPicDisppear(const QString &id)
{
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->deletePicture(id);
}

} // namespace Orlune

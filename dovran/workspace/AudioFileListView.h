#pragma once

#include "platform/zorvik/WorkspaceControls.h"

namespace Orlune {

class AudioFileListViewDelegate;
class AudioFileListViewModel;
class AudioPicturesSortProxyModel;

// The left column of the analysis window: one card per loaded picture, newest first. It mirrors
// the picture manager and is the only place that makes a picture current.
class AudioFileListView : public Zorvik::CListView
{
    Q_OBJECT
public:
    explicit AudioFileListView(QWidget *parent = nullptr);
    ~AudioFileListView() override;

    AudioFileListViewModel *model() const { return m_model; }
    AudioPicturesSortProxyModel *proxy() const { return m_proxy; }
    AudioFileListViewDelegate *delegate() const { return m_delegate; }

    // The delete question is asked once per program run, whatever the answer; this makes the next
    // delete ask again, as at start (for code that starts a run afresh, such as each test). GUI thread.
    static void resetDeleteQuestion();

signals:
    void signalDelete(const QModelIndex &index);
    void signalCurrentPicChanged(const QString &id);
    void signalListViewClear();

public slots:
    void onDeleteItem(const QString &id);
    void onDeleteItemFromUi(const QModelIndex &index);
    void onSelectedItemChanged(const QModelIndex &index);
    void onDataReset();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initView();
    void initConnections();
    bool onDeleteCross(const QMouseEvent *event) const;

    // The picture this list made current last; a change of the current card to the same picture
    // announces nothing.
    QString m_shownId;
    bool m_removingRow = false;
    AudioFileListViewModel *m_model = nullptr;
    AudioPicturesSortProxyModel *m_proxy = nullptr;
    AudioFileListViewDelegate *m_delegate = nullptr;
};

} // namespace Orlune

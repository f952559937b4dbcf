#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <QStringList>

class QFrame;
class QStandardItemModel;

namespace Zorvik {
class CCheckBox;
class CEditComboBox;
class CLabel;
class CListView;
} // namespace Zorvik

namespace Orlune {

class ImageItemDelegate;
class ImageSortFilterProxyModel;

// The modal batch selection: every loaded picture as a card to tick, newest first. Mode 0 picks
// pictures for a report (one picture type at a time, partial discharge first when there is any),
// mode 1 for a batch save in place, mode 2 for a batch save into a folder. Confirm is enabled
// only while something is ticked and hands back the ticked ids in row order. GUI thread only.
class ImageSelectWidget : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    enum Mode { ReportMode = 0, SaveInPlaceMode = 1, SaveIntoFolderMode = 2 };

    ImageSelectWidget(int mode, QWidget *parent);
    ~ImageSelectWidget() override;

    // Fills the cards from the picture manager and applies the mode; call once before exec().
    void initPictureList();
    // The ticked picture ids, valid after an accepted exec().
    QStringList selectedPictureIds() const { return m_selectedIds; }
    // The files of the ticked cards as they were listed, in the same order.
    QStringList selectedPicturePaths() const { return m_selectedPaths; }

    Zorvik::CLabel *labelPicType = nullptr;
    Zorvik::CEditComboBox *picTypeCombo = nullptr;
    Zorvik::CCheckBox *selectAllCheckBox = nullptr;
    QFrame *line = nullptr;
    Zorvik::CLabel *label = nullptr;
    Zorvik::CLabel *chosenNumLabel = nullptr;
    QWidget *allPictureWidget = nullptr;
    Zorvik::CListView *listView = nullptr;

private:
    void setupForm(QWidget *form);
    void onItemClicked(const QModelIndex &index);
    void onPictureTypeChanged();
    void onSelectAllClicked();
    void onConfirm();
    void updateConfirmButton();
    void setVisibleRowsTicked(bool ticked);

    ImageItemDelegate *m_delegate = nullptr;
    QStandardItemModel *m_model = nullptr;
    ImageSortFilterProxyModel *m_proxy = nullptr;
    int m_mode = 0;
    QStringList m_selectedIds;
    QStringList m_selectedPaths;
};

} // namespace Orlune

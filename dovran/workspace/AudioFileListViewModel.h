#pragma once

#include <QStandardItemModel>

namespace Orlune {

// Item roles of the file list's cards.
enum AudioFileListRole {
    PictureIdRole = Qt::UserRole + 1,
    PictureNameRole = Qt::UserRole + 2,
    PicturePathRole = Qt::UserRole + 3,
    CaptureTimeRole = Qt::UserRole + 4,
    DetectModeTextRole = Qt::UserRole + 5,
};

// The file list's items, one per loaded picture.
class AudioFileListViewModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit AudioFileListViewModel(QObject *parent = nullptr) : QStandardItemModel(parent) {}
};

} // namespace Orlune

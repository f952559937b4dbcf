#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's file manager: set it as the "file" URL handler of QDesktopServices
// and it notes every folder it is asked to open.
class FolderReceiver : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void openFolder(const QUrl &url) { opened << url; }
};

#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Zorvik {

class CFile
{
public:
    // The listed files of the folder, read as UTF-8 and joined in list order; unreadable ones
    // add nothing.
    static QString ReadAll(const QStringList &files, const QString &folder);
};

// The folder of the running program, with a trailing "/": where the installer finds its package.
QString GetTargetPath();

// The top-level window that holds the widget.
QWidget *GetIndependentWindow(QWidget *widget, const char *name);

} // namespace Zorvik

/*
 * Reads and joins text files, and finds the program's folder and a widget's top-level window.
 */
#include "platform/zorvik/CFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

namespace Zorvik {

QString CFile::ReadAll(const QStringList &files, const QString &folder)
{
    QString joined;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString &name : files) {
        QFile file(prefix + name);
        // The added newline keeps a file's last line apart from the next file's first.
        if (file.open(QIODevice::ReadOnly))
            joined += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    }
    return joined;
}

QString GetTargetPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QWidget *GetIndependentWindow(QWidget *widget, const char *)
{
    // A widget without a parent is its own window; null gives null.
    return widget ? widget->window() : nullptr;
}

} // namespace Zorvik

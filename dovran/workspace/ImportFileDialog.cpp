#include "dovran/workspace/ImportFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <dirent.h>

namespace Orlune {

void ImportFileDialog::configure(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFilter(dialog.filter() | QDir::System);
}

QStringList ImportFileDialog::choose(QWidget *parent, const QString &caption, const QString &folder,
                                     const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    configure(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QStringList ImportFileDialog::unnamableFiles(const QString &folder, const QString &filter)
{
    QStringList paths;
    const QStringList patterns = QDir::nameFiltersFromString(filter);
    DIR *directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return paths;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        const QString shown = QFile::decodeName(name);
        if (QFile::encodeName(shown) != name && QDir::match(patterns, shown))
            paths << QDir(folder).filePath(shown);
    }
    ::closedir(directory);
    paths.sort();
    return paths;
}

} // namespace Orlune

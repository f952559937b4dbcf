#include "dovran/workspace/ImportFileDialog.h"

#include <QFileDialog>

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

} // namespace Orlune

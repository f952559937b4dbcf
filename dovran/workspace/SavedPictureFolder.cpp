/*
 * Runs Qt's file dialogs and the desktop's folder opener, keeping no state between calls. Both
 * choosers block in exec() and turn a cancel or an empty selection into an empty string, so a
 * caller has one value to test. The save chooser only returns a path; no picture is written here.
 */
#include "dovran/workspace/SavedPictureFolder.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace Orlune {

QString SavedPictureFolder::chooseSaveAsTarget(QWidget *parent, const QString &caption, const QString &proposal,
                                               const QString &filter)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(pictureSuffix));
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // A chosen "scan" leaves as "scan.jpeg", while "scan.png" keeps its suffix, because only an
    // empty one is filled in.
    QString chosen = dialog.selectedFiles().first();
    // A desktop's own dialog may pass over the default suffix.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + QString::fromLatin1(pictureSuffix);
    return chosen;
}

QString SavedPictureFolder::chooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    QFileDialog dialog(parent, caption, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void SavedPictureFolder::open(QWidget *parent, const QString &path)
{
    const QFileInfo info(path);
    // A path that is no existing folder, even one that is missing on disk, is cut to its parent:
    // /a/b.jpeg opens /a.
    const QString folder = info.isDir() ? path : info.absolutePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    qWarning("[FAIL] no file manager opened the folder %s", qUtf8Printable(folder));
    Zorvik::CModalTipDialog::ShowMessageError(tr("NoFileManagerOpensTheFolder").arg(QDir::toNativeSeparators(folder)),
                                              Zorvik::ModalTipMedium, parent);
}

} // namespace Orlune

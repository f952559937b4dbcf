#pragma once

#include <QStringList>

class QFileDialog;
class QWidget;

namespace Orlune {

// The import's file dialog. It lists every entry of a folder whose name fits the filter, named
// pipes, devices and links that lead nowhere included, so that a person who picks one learns from
// the import why it was refused instead of never seeing it. Qt's own dialog, since a platform's
// native one drops such entries. GUI thread.
class ImportFileDialog
{
public:
    // Makes dialog the import's: several existing files, special files listed.
    static void configure(QFileDialog &dialog);
    // Asks for the files to import, in folder, of the name filter; empty when cancelled.
    static QStringList choose(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
    // The entries of folder that fit the filter but whose names are not valid in the system's
    // encoding (bytes that are no UTF-8): Qt leaves them out of every listing and cannot open
    // them by name, so the dialog never offers them. Their paths, each invalid byte shown as a
    // replacement character, for the import to name among the files it could not take.
    static QStringList unnamableFiles(const QString &folder, const QString &filter);
};

} // namespace Orlune

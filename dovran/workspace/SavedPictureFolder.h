#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace Orlune {

// What the analysis window does around a save that the picture model does not: choosing the
// save-as target and opening the folder of a saved picture. GUI thread.
class SavedPictureFolder
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::SavedPictureFolder)

public:
    // The suffix that the import's file filter shows.
    static constexpr const char *pictureSuffix = "jpeg";

    // Asks for a save-as target, proposing proposal. A name typed without a suffix gets
    // ".jpeg", so that the import finds the saved picture again; the dialog asks before it
    // overwrites the file of that name. Empty when the person cancels.
    static QString chooseSaveAsTarget(QWidget *parent, const QString &caption, const QString &proposal,
                                      const QString &filter);

    // Asks for an existing folder, starting at start; empty when the person cancels.
    static QString chooseFolder(QWidget *parent, const QString &caption, const QString &start);

    // Opens the folder of path (or path itself when it is a folder) in the desktop's file
    // manager; where none is set up, says so in an error dialog over parent instead.
    static void open(QWidget *parent, const QString &path);
};

} // namespace Orlune

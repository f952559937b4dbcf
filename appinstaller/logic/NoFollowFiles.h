#pragma once

#include <QString>

namespace appinstaller {

// Removal that never passes through a symbolic link. The folder given as the anchor is taken as
// it is; every component of the relative path below it is opened without following links, so a
// link planted anywhere below the anchor is removed as the link it is (when it is the last
// component) or ends the walk (when it stands for a folder on the way: the path then names
// nothing below the anchor, and nothing is removed), and whatever it points to stays untouched.
namespace nofollow {

// Removes anchor/relative: a file or link is unlinked, a folder is emptied depth-first (links
// inside it are unlinked, never entered) and removed. True when it is gone, also when it never
// was there.
bool removeTree(const QString &anchor, const QString &relative);
// Unlinks the file or link anchor/relative; a folder there is left and answers false. True when
// nothing is there any more.
bool removeFile(const QString &anchor, const QString &relative);
// Removes the folder anchor/relative when it is empty; false otherwise (also for a link).
bool removeEmptyFolder(const QString &anchor, const QString &relative);

// The folder above a path and its last component, for callers that hold a whole path.
QString parentOf(const QString &path);
QString lastComponentOf(const QString &path);

// What stands at a path that the installer is about to create for itself.
enum class Claim {
    Absent,  // nothing there
    Own,     // a real folder of the effective user
    Foreign, // a link, a file, or a folder of another user
};
Claim claimOf(const QString &path);
// Creates exactly this folder (its parent must exist); false when anything is there already.
bool makeFolder(const QString &path);

} // namespace nofollow
} // namespace appinstaller

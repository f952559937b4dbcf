/*
 * Splits a whole path into parent and last component for the virtual removal calls, so an
 * implementation supplies only the anchored versions.
 */
#include "appinstaller/logic/SystemServices.h"

#include "appinstaller/logic/NoFollowFiles.h"

namespace appinstaller {

bool SystemServices::removeTree(const QString &path)
{
    return removeTreeBeneath(nofollow::parentOf(path), nofollow::lastComponentOf(path));
}

bool SystemServices::removeFile(const QString &path)
{
    return removeFileBeneath(nofollow::parentOf(path), nofollow::lastComponentOf(path));
}

} // namespace appinstaller

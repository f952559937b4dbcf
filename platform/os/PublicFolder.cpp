/*
 * Takes the users' root from the environment, or from Qt's data location when the variable is
 * unset or empty, and ensures a trailing slash.
 */
#include "platform/os/PublicFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString usersRoot()
{
    QString root = qEnvironmentVariable("KELDRA_USERS_ROOT");
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    root = QDir::fromNativeSeparators(root);
    if (!root.endsWith('/'))
        root += '/';
    return root;
}

} // namespace platform

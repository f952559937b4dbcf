#pragma once

#include <QString>

namespace platform {

// The folder that holds the users' home folders, with a trailing "/". The public folder of the
// system is this root followed by "Public/". $KELDRA_USERS_ROOT overrides it (tests use that);
// otherwise it is the user's data folder, so the public folder is ~/.local/share/Public/.
QString usersRoot();

} // namespace platform

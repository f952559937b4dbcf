/*
 * Checks where the users' root folder is looked for: in an environment variable or, without it, in
 * the data folder, with a trailing slash either way.
 */
#include "platform/os/PublicFolder.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(PublicFolder, UsersRootComesFromTheEnvironmentWithATrailingSlash)
{
    // Put back at the end, since the environment is shared by the whole process.
    const QByteArray saved = qgetenv("KELDRA_USERS_ROOT");
    EXPECT_EQ(platform::usersRoot(), QString::fromStdString(keldratest::worldRoot()) + "/users/");

    qputenv("KELDRA_USERS_ROOT", "/some/where/");
    EXPECT_EQ(platform::usersRoot(), QString("/some/where/"));

    qunsetenv("KELDRA_USERS_ROOT"); // falls back to the user's data folder
    EXPECT_EQ(platform::usersRoot(), QString::fromStdString(keldratest::worldRoot()) + "/data/");
    qputenv("KELDRA_USERS_ROOT", saved);
}

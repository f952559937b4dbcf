#include "dovran/app/TServer.h"

#include "platform/os/PublicFolder.h"

namespace Orlune {

TServer *TServer::instance = nullptr;

TServer::TServer(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Brenholt"));
    setApplicationName(QStringLiteral("Keldra"));
}

TServer::~TServer() = default;

QString TServer::publicPath()
{
    if (!instance)
        return QString();
    return platform::usersRoot() + QStringLiteral("Public/");
}

} // namespace Orlune

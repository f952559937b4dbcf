/*
 * Creates the application object before the window, since widgets need it, then runs the event
 * loop.
 */
#include "dovran/app/TServer.h"

#include <QWidget>

int main(int argc, char **argv)
{
    Orlune::TServer app(argc, argv);
    Orlune::TServer::instance = &app;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Keldra"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}

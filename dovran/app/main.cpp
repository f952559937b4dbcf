#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brenholt"));
    QApplication::setApplicationName(QStringLiteral("Keldra"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Keldra"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}

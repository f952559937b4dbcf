/*
 * Installs the translators as the application object is built, so texts that windows fetch later
 * with tr come out translated. After that each event passes through notify before its receiver
 * sees it: it is swallowed, answered with a tool tip, or handed on to Qt with exceptions caught.
 */
#include "appinstaller/ui/Application.h"

#include "platform/zorvik/CFile.h"

#include <QDir>
#include <QHelpEvent>
#include <QLocale>
#include <QToolTip>
#include <QTranslator>
#include <QVariant>
#include <exception>

namespace appinstaller {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    loadTranslations(Zorvik::GetTargetPath() + QStringLiteral("translations/"));
}

QList<QTranslator *> Application::loadTranslations(const QString &folder)
{
    const QString pattern =
        QLocale().language() == QLocale::Chinese ? QStringLiteral("*_zh.qm") : QStringLiteral("*_en.qm");
    QList<QTranslator *> translators;
    for (const QString &file : QDir(folder).entryList({pattern}, QDir::Files, QDir::Unsorted)) {
        // The application object owns the translator, since installTranslator keeps only a pointer
        // and the object must outlive this function.
        auto *translator = new QTranslator(QCoreApplication::instance());
        translator->load(file, folder);
        QCoreApplication::installTranslator(translator);
        translators.append(translator);
    }
    return translators;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::ApplicationFontChange)
        return true;
    // A widget without a tool tip has a null string here and goes on to Qt. For the others the tip
    // shows the widget's own text, with "text" tried before "currentText".
    if (event->type() == QEvent::ToolTip && !receiver->property("toolTip").toString().isNull()
        && !receiver->inherits("QLineEdit")) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (const char *name : {"text", "currentText"}) {
            const QVariant text = receiver->property(name);
            if (text.isValid() && !text.isNull()) {
                QToolTip::showText(help->globalPos(), text.toString());
                return true;
            }
        }
    }
    // An exception must not travel through Qt's event loop; it ends here and the event counts as
    // not handled.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace appinstaller

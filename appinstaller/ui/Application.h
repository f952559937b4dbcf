#pragma once

#include <QApplication>
#include <QList>

class QTranslator;

namespace appinstaller {

// The installer's application object: loads the installer's translations for the system language
// and filters three kinds of events for every widget (font changes, tool tips of labels and
// buttons, exceptions out of handlers).
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    // Installs every "*_zh.qm" (Chinese system) or "*_en.qm" (any other) file of the folder, loaded
    // or not, and answers the translators (children of the application object).
    static QList<QTranslator *> loadTranslations(const QString &folder);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace appinstaller

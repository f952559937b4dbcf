/*
 * Puts the application into a known state for a shell test, drives modal dialogs and records what
 * they cause. The fixture resets settings, locale and translations around each test, and
 * runModal() queues the test's action before it enters exec(). The guard classes change
 * application-wide state in the constructor and undo it in the destructor, so they need a living
 * application object, and guards over the same state must end in reverse order.
 */
#include "support/ShellTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/AppearanceSetting.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace shelltest {

void ShellTest::SetUp()
{
    // A default-constructed QSettings opens the store that belongs to the application's
    // organisation and name, so the process needs a settings folder of its own before this runs.
    QSettings().clear();
    QLocale::setDefault(QLocale::c());
    m_idsOnly = std::make_unique<TableTranslator>(TableTranslator::Itself);
    // Qt asks the translator installed last first: this one hides the program's own texts, while a
    // translator the test installs later is still asked before it.
    QCoreApplication::installTranslator(m_idsOnly.get());
}

void ShellTest::TearDown()
{
    QCoreApplication::removeTranslator(m_idsOnly.get());
    m_idsOnly.reset();
    QSettings().clear();
    QLocale::setDefault(QLocale::c());
}

// The dialog must outlive act(), since its visibility is read afterwards; act() may close it but
// not delete it.
int runModal(QDialog *dialog, const std::function<void(QDialog *)> &act)
{
    // The zero timer cannot fire before exec() runs its event loop, so the action finds the dialog
    // open. With the dialog as context the call is dropped if the dialog dies first, and act is
    // captured by copy.
    QTimer::singleShot(0, dialog, [dialog, act] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        act(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was still open after the test's action";
            dialog->reject();
        }
    });
    return dialog->exec();
}

// Adding the same context and source again replaces the earlier translation.
void TableTranslator::add(const char *context, const char *source, const QString &translation)
{
    m_table.insert({QString::fromUtf8(context), QString::fromUtf8(source)}, translation);
}

// Disambiguation and plural number are ignored, so such calls share one entry. With Marked, an
// unknown "Close" in context "Dialog" reads "Dialog|Close".
QString TableTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    const auto key = qMakePair(QString::fromUtf8(context), QString::fromUtf8(sourceText));
    const auto found = m_table.constFind(key);
    if (found != m_table.constEnd())
        return *found;
    switch (m_otherwise) {
    case Itself: return key.second;
    case Marked: return key.first + QLatin1Char('|') + key.second;
    case PassOn: break;
    }
    // A null string tells Qt that nothing was found, and it goes on to the next translator.
    return QString();
}

// The pointer is not owned: the translator has to live at least as long as the guard.
InstalledTranslator::InstalledTranslator(QTranslator *translator)
    : m_translator(translator)
{
    QCoreApplication::installTranslator(m_translator);
}

InstalledTranslator::~InstalledTranslator()
{
    QCoreApplication::removeTranslator(m_translator);
}

ChangeSignals::ChangeSignals()
{
    using Orlune::InternationalSetting;
    using Orlune::TServer;
    TServer *server = TServer::instance;
    // The unit enums convert to int here, so the log shows their numeric values.
    const auto pair = [](const char *name, int previous, int current) {
        return QString("%1(%2,%3)").arg(name).arg(previous).arg(current);
    };
    m_connections << QObject::connect(server, &TServer::signalDistanceUnitChanged,
                                      [this, pair](InternationalSetting::MetricSystemEnum previous,
                                                   InternationalSetting::MetricSystemEnum current) {
                                          log << pair("distance", previous, current);
                                      });
    m_connections << QObject::connect(server, &TServer::signalCurrencySymbolChanged,
                                      [this, pair](InternationalSetting::CurrencySymbolEnum previous,
                                                   InternationalSetting::CurrencySymbolEnum current) {
                                          log << pair("currency", previous, current);
                                      });
    m_connections << QObject::connect(server, &TServer::signalGlobalGasPriceChanged, [this](double price) {
        // Seventeen significant digits tell any two doubles apart: 2.75 stays "2.75", but 0.1 is
        // logged as "0.10000000000000001".
        log << QString("gasPrice(%1)").arg(price, 0, 'g', 17);
    });
    m_connections << QObject::connect(
        server, &TServer::signalCalcPeriodChanged,
        [this, pair](UnitsSystem::TimeUnits previous, UnitsSystem::TimeUnits current) {
            log << pair("period", previous, current);
        });
    // These signals are logged too, as "temperature!" for example, so a test that compares the
    // whole log fails when one of them is emitted.
    const auto unexpected = [this](const char *name) { return [this, name] { log << QString(name) + "!"; }; };
    m_connections << QObject::connect(server, &TServer::signalTempUnitChanged, unexpected("temperature"));
    m_connections << QObject::connect(server, &TServer::signalPressureUnitChanged, unexpected("pressure"));
    m_connections << QObject::connect(server, &TServer::signalLeakingUnitChanged, unexpected("leaking"));
}

ChangeSignals::~ChangeSignals()
{
    // The lambdas hold this and have no receiver object that would end the connections, so without
    // this loop a later signal would write to a dead log.
    for (const QMetaObject::Connection &connection : m_connections)
        QObject::disconnect(connection);
}

QImage screenshot(QWidget *window, const QString &name)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // Exposure comes before the content is sure to be on the screen; the event loop gets a little
    // longer to paint.
    QTest::qWait(50);
    QImage image;
    // From the screen where the window lies, as a person sees it: a grab by the window's own id
    // fails for a tool-tip window under xcb.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The area is the widget without its window frame, in global coordinates. Another window
        // lying over it would show in the picture.
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        image = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }
    else
        image = window->grab().toImage();
    const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return image;
}

// The initialisers save the present look before the body replaces it.
ProgramLook::ProgramLook() : m_styleSheet(qApp->styleSheet()), m_font(QApplication::font())
{
    qApp->setStyleSheet(Orlune::TServer::styleSheetText());
    QApplication::setFont(Orlune::AppearanceSetting().font());
}

ProgramLook::~ProgramLook()
{
    qApp->setStyleSheet(m_styleSheet);
    QApplication::setFont(m_font);
}

UrlRecorder::UrlRecorder()
{
    // Qt calls the handler by its slot name, so the string must match open(). Other schemes are
    // not intercepted.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void UrlRecorder::open(const QUrl &url)
{
    urls << url;
}

} // namespace shelltest

#pragma once

#include "platform/zorvik/CDialog.h"
#include "support/QtPrinters.h"

#include <QFont>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QTranslator>
#include <QUrl>
#include <functional>
#include <memory>
#include <ostream>
#include <gtest/gtest.h>

class QDialog;
class QWidget;

inline void PrintTo(const QPoint &p, std::ostream *os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.width() << " x " << r.height() << " at (" << r.x() << ", " << r.y() << ")";
}

namespace shelltest {

class TableTranslator;

// Lets the event loop run until the condition holds; false after a minute without (beside the rest
// of the test command a loaded machine can hold a queued answer up for seconds).
template <class Condition> bool eventually(Condition &&condition)
{
    return QTest::qWaitFor(std::forward<Condition>(condition), 60000);
}

// Every test starts from an empty settings store and the C locale as the default locale, and
// leaves the same behind. The texts of the program's own translations (which the application
// object installs) are hidden: a text no test translator holds reads as its translation id.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<TableTranslator> m_idsOnly;
};

// Runs the dialog's exec() in a real nested event loop; once the dialog is shown, act() runs
// inside that loop (clicking, typing, reading). A dialog still open after act() is rejected, and
// the test fails, so a test never hangs. Answers exec()'s result.
int runModal(QDialog *dialog, const std::function<void(QDialog *)> &act);

// A translation table: (context, source text) -> translation. A text it does not hold is left to
// the translators installed before it, translated as itself, or as "context|source", which shows
// the context a text was looked up in.
class TableTranslator : public QTranslator
{
public:
    enum Otherwise { PassOn, Itself, Marked };
    explicit TableTranslator(Otherwise otherwise = PassOn) : m_otherwise(otherwise) {}
    void add(const char *context, const char *source, const QString &translation);
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }

private:
    Otherwise m_otherwise;
    QHash<QPair<QString, QString>, QString> m_table;
};

// Installs the translator for the life of the guard.
class InstalledTranslator
{
public:
    explicit InstalledTranslator(QTranslator *translator);
    ~InstalledTranslator();

private:
    QTranslator *m_translator;
};

// Records the application object's change signals that the shell dialogs emit, in order, as
// "distance(0,1)", "currency(44,151)", "gasPrice(2.75)" and "period(0,2)".
class ChangeSignals
{
public:
    ChangeSignals();
    ~ChangeSignals();
    QStringList log;

private:
    QList<QMetaObject::Connection> m_connections;
};

// Renders the shown window and, when $KELDRA_SHOT_DIR is set, saves it there as <name>.png: from
// the screen under a real display (xcb), else from the widget itself. Answers the picture.
QImage screenshot(QWidget *window, const QString &name);

// The program's style sheet and font on the application while it lives, as the workstation starts
// with them; the earlier ones come back after.
class ProgramLook
{
public:
    ProgramLook();
    ~ProgramLook();
    ProgramLook(const ProgramLook &) = delete;
    ProgramLook &operator=(const ProgramLook &) = delete;

private:
    QString m_styleSheet;
    QFont m_font;
};

// Answers every modal dialog of the control library without a nested loop while it lives.
struct ModalAnswer
{
    explicit ModalAnswer(Zorvik::CDialog::ModalAnswer answer) { Zorvik::CDialog::setModalAnswer(std::move(answer)); }
    ~ModalAnswer() { Zorvik::CDialog::setModalAnswer(nullptr); }
};

// Takes the desktop's web-page requests in place of the browser while it lives.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url);
};

} // namespace shelltest

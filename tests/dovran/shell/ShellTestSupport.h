#pragma once

#include "support/QtPrinters.h"

#include <QHash>
#include <QMetaObject>
#include <QStringList>
#include <QPair>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

class QDialog;
class QWidget;

namespace shelltest {

// Every test starts from an empty settings store, the C locale as the default locale and no
// translation installed, and leaves the same behind.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Runs the dialog's exec() in a real nested event loop; once the dialog is shown, act() runs
// inside that loop (clicking, typing, reading). A dialog still open after act() is rejected, and
// the test fails, so a test never hangs. Answers exec()'s result.
int runModal(QDialog *dialog, const std::function<void(QDialog *)> &act);

// A translation table: (context, source text) -> translation. With marking on, every text it
// does not hold is translated as "context|source", which shows the context a text was looked
// up in.
class TableTranslator : public QTranslator
{
public:
    explicit TableTranslator(bool marking = false) : m_marking(marking) {}
    void add(const char *context, const char *source, const QString &translation);
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }

private:
    bool m_marking;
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

} // namespace shelltest

#pragma once

#include "dovran/workspace/SettingSaveNotice.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;

namespace Orlune {

class InternationalSetting;

// Page 0 of the settings dialog: interface language (with the two Chinese scripts), currency,
// distance, pressure, leak-rate and leak-duration units of the "international" group. A save
// writes only what changed, converts the stored values that are expressed in a changed unit (at
// full precision), emits the change signals of TServer in the order currency, distance, pressure,
// leak rate, leak duration (previous value first), and for a new language offers to quit so that
// the next start speaks it. GUI thread only.
class PreferenceSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PreferenceSettingWidget(QWidget *parent = nullptr);
    ~PreferenceSettingWidget() override;

    // What an accepted restart prompt calls; QCoreApplication::quit unless a test replaces it.
    void setQuitFunction(std::function<void()> quit);

    // The save notice (null before the first save).
    const SettingSaveNotice &saveNotice() const { return m_notice; }

signals:
    // Emitted at the end of every save.
    void signalCloseDialog();

public slots:
    void onConfirmButtonClicked();

private:
    void setUpForm();
    void fillChoices();
    void selectStoredValues();
    void saveLanguage(InternationalSetting &setting);
    void saveUnits(InternationalSetting &setting);
    static int chosenData(const QComboBox *box);
    static void selectData(QComboBox *box, int data);

    QComboBox *m_language = nullptr;
    QComboBox *m_currency = nullptr;
    QComboBox *m_distance = nullptr;
    QComboBox *m_pressure = nullptr;
    QComboBox *m_leaking = nullptr;
    QComboBox *m_period = nullptr;
    QPushButton *m_confirm = nullptr;
    SettingSaveNotice m_notice;
    std::function<void()> m_quit;
};

} // namespace Orlune

#pragma once

#include <QWidget>

class QFrame;

namespace Zorvik {
class CLabel;
}

namespace appinstaller {

class InstallProcessMgr;

// The page shown while a sequence runs: it starts the sequence on a worker thread, shows each
// step's text and percentage on its own bar, shows errors, and reports the result once the thread
// has ended. The manager's signals arrive through blocking queued connections, so the worker
// waits until each step has been shown (and each error closed).
class InstallingPage : public QWidget
{
    Q_OBJECT
public:
    InstallingPage(InstallProcessMgr &manager, QWidget *parent = nullptr);

    void startInstall();
    void startUninstall();
    // True while a sequence's thread runs.
    bool isRunning() const;
    // Sets the fill only, as a step would.
    void setProgress(int percent);

signals:
    void signalInstallFinished(bool bTrue);
    void signalunInstallFinished(bool bTrue);

public slots:
    void onProcessInfo(int iProcess, QString strProcessName);
    void onShowError(QString strError);

private:
    void buildForm();
    void init();

    InstallProcessMgr &m_manager;
    QThread *m_thread = nullptr;

    QWidget *m_pContainerWidget;
    QWidget *m_pUpperWidget;
    QWidget *m_pBottomWidget;
    Zorvik::CLabel *m_pInstallingLabel;
    Zorvik::CLabel *m_pInstallProgressLabel;
    QWidget *m_pWidgetProcessBar;
    QFrame *m_pProcessBarFrame;
};

} // namespace appinstaller

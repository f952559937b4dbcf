#pragma once

#include <QDialog>
#include <QPoint>

namespace Zorvik {
class CCheckBox;
class CLabel;
class CPushButton;
class CTextBrowser;
} // namespace Zorvik

namespace appinstaller {

class SystemServices;

// The modal licence-agreement dialog of the start page: shows the agreement beside the installer
// in the system's language (Chinese, else English), mirrors its acceptance box to the start page,
// prints the agreement, and moves when dragged (it has no window frame).
class LisencePage : public QDialog
{
    Q_OBJECT
public:
    LisencePage(const SystemServices &services, QWidget *parent = nullptr);

    void setCheckState(Qt::CheckState state);
    // The agreement file for the system language.
    QString agreementPath() const;
    bool agreementLoaded() const { return m_loaded; }

signals:
    void signalCheckedState(int iState);

public slots:
    void onLicenseCheckedBox(int iState);
    void onPrintBtnClicked();
    void onClosePage();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildForm();
    void init();

    const SystemServices &m_services;
    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_loaded = false;

    QWidget *m_pContainerWidget;
    Zorvik::CLabel *m_pTitleLabel;
    Zorvik::CPushButton *m_pCloseButton;
    Zorvik::CLabel *m_pTipInfoLabel;
    Zorvik::CTextBrowser *m_pTextBrowser;
    Zorvik::CCheckBox *m_pLicenseCheckBox;
    Zorvik::CPushButton *m_pPrintBtn;
};

} // namespace appinstaller

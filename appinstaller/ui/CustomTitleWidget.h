#pragma once

#include "platform/zorvik/CFancyTitle.h"

class QLabel;
class QPushButton;

namespace appinstaller {

// The installer window's title strip: the product name and version, and a close button.
class CustomTitleWidget : public Zorvik::CFancyTitle
{
    Q_OBJECT
public:
    CustomTitleWidget(const QString &title, QWidget *parent = nullptr);

    QPushButton *closeButton() const { return m_pClosePushbutton; }

signals:
    void signalClose();

private:
    QLabel *m_pTitleLabel;
    QPushButton *m_pClosePushbutton;
};

} // namespace appinstaller

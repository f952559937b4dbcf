#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <QSize>

class QLabel;

namespace Zorvik {

// Maps the library's dialog size values to pixel sizes: 0 small, 1 medium, 2 and above large.
class CWidgetSizeFactory
{
public:
    virtual ~CWidgetSizeFactory() = default;
    static QSize sizeFor(int sizeValue);
};

// Warning dialog: an icon beside a rich-text message, with the confirm and cancel buttons.
class CWarningDlg : public CBaseDialogWithBottom, public CWidgetSizeFactory
{
    Q_OBJECT
public:
    CWarningDlg(QWidget *parent, bool compact);

    void SetIcon(const QPixmap &icon);
    void SetText(const QString &richText);
    QString text() const;

private:
    QLabel *m_icon;
    QLabel *m_text;
};

} // namespace Zorvik

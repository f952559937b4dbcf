#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"
#include "platform/zorvik/ModalTipDialogValues.h"

#include <QSize>

class QLabel;

namespace Zorvik {

// Maps the library's dialog sizes to pixel sizes.
class CWidgetSizeFactory
{
public:
    virtual ~CWidgetSizeFactory() = default;
    static QSize sizeFor(ModalTipDialogSize size);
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

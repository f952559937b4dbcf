#pragma once

#include "platform/zorvik/CDialog.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Zorvik {

// Frameless dialog with a title bar (title and close button) above the widget that a Designer
// form is laid onto.
class CBaseDialog : public CDialog
{
    Q_OBJECT
public:
    explicit CBaseDialog(QWidget *parent = nullptr);

    void SetTitle(const QString &title);
    QString title() const;
    void SetCloseBtnVisible(bool visible);
    // Hides the title bar (title and close button) for dialogs that draw their own.
    void HideTitle();
    QPushButton *GetCloseBtn() const { return m_closeBtn; }
    QWidget *GetSetUpUiWidget() const { return m_setUpUiWidget; }

    // Tool tips of the title-bar buttons: close, minimise, maximise, restore.
    static void setToolTipStrings(const QStringList &texts);
    static QStringList toolTipStrings();

protected:
    QVBoxLayout *frameLayout() const { return m_frameLayout; }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    QPushButton *m_closeBtn;
    QWidget *m_setUpUiWidget;
    QVBoxLayout *m_frameLayout;
    QPoint m_dragOffset;
};

} // namespace Zorvik

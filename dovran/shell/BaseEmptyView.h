#pragma once

#include "ui_BaseEmptyView.h"

#include <QPixmap>
#include <QWidget>

namespace Orlune {

// The empty state of a view: a picture, a tips line cut to its width and an action button,
// centred. Owners reach the widgets through form() (e.g. to hide the button when there is no
// action to offer).
class BaseEmptyView : public QWidget
{
    Q_OBJECT
public:
    explicit BaseEmptyView(QWidget *parent = nullptr);
    ~BaseEmptyView() override;

    // Shows the picture, the tips text and the button text (a further call replaces them) and
    // lets the button's click through as signalNewAddBtnClicked.
    void setContent(const QPixmap &picture, const QString &tips, const QString &buttonText);

    Ui::BaseEmptyView *form() { return &m_form; }

Q_SIGNALS:
    void signalNewAddBtnClicked();

private:
    Ui::BaseEmptyView m_form;
    QPixmap m_defaultPicture;
    QString m_tips;
    QString m_buttonText;
};

} // namespace Orlune

/*
 * Fills a designer form with a picture, a tips line and a button, and forwards the button's click
 * as a signal.
 */
#include "dovran/shell/BaseEmptyView.h"

namespace Orlune {

BaseEmptyView::BaseEmptyView(QWidget *parent)
    : QWidget(parent, Qt::WindowFlags())
{
    m_form.setupUi(this);
}

BaseEmptyView::~BaseEmptyView() = default;

void BaseEmptyView::setContent(const QPixmap &picture, const QString &tips, const QString &buttonText)
{
    m_defaultPicture = picture;
    m_tips = tips;
    m_buttonText = buttonText;
    setAcceptDrops(false);
    // A QWidget subclass paints its style-sheet background only with this attribute or its own
    // paintEvent.
    setAttribute(Qt::WA_StyledBackground);
    m_form.DefaultPicLabel->setPixmap(m_defaultPicture);
    m_form.TipsLabel->setText(m_tips);
    m_form.NewAddBtn->setText(m_buttonText);
    m_form.NewAddBtn->setLayoutExpand(true);
    // Without UniqueConnection, a second setContent call would make one click emit the signal
    // twice.
    connect(m_form.NewAddBtn, &QPushButton::clicked, this, &BaseEmptyView::signalNewAddBtnClicked,
            Qt::UniqueConnection);
}

} // namespace Orlune

/*
 * Implements a line edit that sends its text along with its signals, and a variant that holds a
 * label and a button inside the field. The label and button setters and resizeEvent end in
 * placeLabel, which works out both positions and the text margins from the current sizes. Code
 * that changes one of these sizes in another way has to call placeLabel too, or typed text can run
 * under the label or button.
 */
#include "platform/zorvik/CLineEdit.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace Zorvik {

CLineEdit::CLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, [this] { Q_EMIT SignalEditingFinished(text()); });
}

void CLineEdit::setModelColor(int role, const QColor &color)
{
    // An invalid colour is stored as well, so modelColor then answers invalid for the role.
    m_modelColors.insert(role, color);
    if (role == ModelColorFrame)
        setStyleSheet(color.isValid() ? QStringLiteral("QLineEdit { border: 1px solid %1; }").arg(color.name())
                                      : QString());
}

void CLineEdit::focusOutEvent(QFocusEvent *event)
{
    // The base class runs first, so an editingFinished it emits on focus loss goes out before
    // SignalFousOut.
    QLineEdit::focusOutEvent(event);
    Q_EMIT SignalFousOut(text());
}

CFixedContentLineEdit::CFixedContentLineEdit(QWidget *parent)
    : CFancyLineEdit(parent)
    , m_label(new QLabel(this))
    , m_rightButton(new QToolButton(this))
{
    m_label->setObjectName("m_pFixedContentLabel");
    m_label->hide();
    m_rightButton->setObjectName("m_pRightButton");
    m_rightButton->setCursor(Qt::ArrowCursor);
    m_rightButton->setAutoRaise(true);
    m_rightButton->hide();
    connect(m_rightButton, &QToolButton::clicked, this, &CFixedContentLineEdit::SignalRightButtonClicked);
}

void CFixedContentLineEdit::SetRightButtonIcon(const QString &iconPath, const QSize &size)
{
    m_rightButton->setIcon(QIcon(iconPath));
    m_rightButton->setIconSize(size);
    m_rightButton->setFixedSize(size + QSize(4, 4));
    placeLabel();
}

void CFixedContentLineEdit::SetRightButtonVisible(bool visible)
{
    m_rightButton->setVisible(visible);
    placeLabel();
}

void CFixedContentLineEdit::SetLabelText(const QString &text, CFancyLineEdit::Side side)
{
    m_side = side;
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
    placeLabel();
}

QString CFixedContentLineEdit::labelText() const
{
    return m_label->text();
}

void CFixedContentLineEdit::SetHintText(const QString &text)
{
    setPlaceholderText(text);
    setToolTip(text);
}

void CFixedContentLineEdit::resizeEvent(QResizeEvent *event)
{
    CFancyLineEdit::resizeEvent(event);
    placeLabel();
}

void CFixedContentLineEdit::placeLabel()
{
    const int margin = 4;
    // isVisibleTo also gives the right answer while the field itself is not yet shown, when
    // isVisible would be false.
    const int buttonWidth = m_rightButton->isVisibleTo(this) ? m_rightButton->width() + margin : 0;
    m_rightButton->move(this->width() - buttonWidth, (height() - m_rightButton->height()) / 2);
    const int width = m_label->text().isEmpty() ? 0 : m_label->sizeHint().width();
    // With a 200-pixel field, a 20-pixel button and a 30-pixel label at the right, buttonWidth is
    // 24, x is 200 - 24 - 30 - 4 = 142 and the right text margin is 34 + 24 = 58, so typed text
    // stops where the label starts.
    const int x = m_side == Left ? margin : this->width() - buttonWidth - width - margin;
    m_label->setGeometry(x, 0, width, height());
    if (m_side == Left)
        setTextMargins(width ? width + margin : 0, 0, buttonWidth, 0);
    else
        setTextMargins(0, 0, (width ? width + margin : 0) + buttonWidth, 0);
}

} // namespace Zorvik

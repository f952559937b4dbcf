#pragma once

#include <QString>

class QPaintEvent;
class QWidget;

namespace Orlune {

// The text cut at the right end with an ellipsis to the width the widget draws its text in, in the
// widget's font; mnemonics count as shown. That width is the contents rectangle of a label, and of
// a radio button what its style leaves beside the indicator: eliding to the whole width would let
// the style clip the ellipsis away.
QString elideToWidgetWidth(const QWidget *widget, const QString &text);

// A text widget (a QLabel or a button) that shows its full text cut to its current width at every
// paint, and the full text as its tool tip. Set texts through setText of this class: the base's
// own setText would bypass the full text.
template <class Base>
class ElidingText : public Base
{
public:
    using Base::Base;

    virtual void setText(const QString &text)
    {
        Base::setText(text);
        m_fullText = text;
    }
    QString fullText() const { return m_fullText; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Base::setText(elideToWidgetWidth(this, m_fullText));
        this->setToolTip(m_fullText);
        Base::paintEvent(event);
    }

private:
    QString m_fullText;
};

} // namespace Orlune

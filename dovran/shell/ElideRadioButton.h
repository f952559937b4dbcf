#pragma once

#include "platform/zorvik/Controls.h"

namespace Orlune {

// A radio button that shows its text cut to its width with an ellipsis and the whole text as its
// tool tip. Set texts through setText of this class.
class ElideRadioButton : public Zorvik::CRadioButton
{
    Q_OBJECT
public:
    explicit ElideRadioButton(QWidget *parent = nullptr);
    ~ElideRadioButton() override;

    virtual void setText(const QString &text);
    QString fullText() const { return m_fullText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_fullText;
};

} // namespace Orlune

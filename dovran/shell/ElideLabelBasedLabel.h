#pragma once

#include <QLabel>

namespace Orlune {

// A label that shows its text cut to its width with an ellipsis and the whole text as its tool
// tip. Set texts through setText of this class: QLabel::setText would bypass the full text.
class ElideLabelBasedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElideLabelBasedLabel(QWidget *parent = nullptr);
    ~ElideLabelBasedLabel() override;

    virtual void setText(const QString &text);
    QString fullText() const { return m_fullText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_fullText;
};

} // namespace Orlune

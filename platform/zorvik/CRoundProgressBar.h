#pragma once

#include <QWidget>

namespace Zorvik {

// A ring that fills clockwise with the percentage written in its middle.
class CRoundProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit CRoundProgressBar(QWidget *parent = nullptr);

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float percentage() const { return m_percentage; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_percentage = 0.0f;
};

} // namespace Zorvik

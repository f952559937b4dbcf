#pragma once

#include <QFrame>
#include <QPoint>

namespace Zorvik {

// A title strip for frameless windows: dragging it with the left button moves its window.
class CFancyTitle : public QFrame
{
    Q_OBJECT
public:
    explicit CFancyTitle(QWidget *parent = nullptr) : QFrame(parent) {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace Zorvik

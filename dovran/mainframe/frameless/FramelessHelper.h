#pragma once

#include <QMargins>
#include <QObject>
#include <memory>

class FramelessHelperPrivate;
class QWidget;

// Gives a top-level widget with Qt::FramelessWindowHint the behaviour of a framed window: resize
// borders on every side and corner, dragging by the caption area, maximise and restore by a
// double click on the caption, and the title-bar commands minimise and maximise/restore.
// Create it for the window before the window is first shown; it attaches the native part when the
// window gets its native handle. Moving, resizing and maximising are asked of the window system
// through Qt, so the window manager keeps its snapping and placement.
class FramelessHelper : public QObject
{
    Q_OBJECT
public:
    // Becomes a child of the widget (not null) and watches it.
    explicit FramelessHelper(QWidget *windowWidget);
    ~FramelessHelper() override;

    void setResizeMargins(const QMargins &margins);
    void setMaximizedMargins(const QMargins &margins);
    // The widget whose free area (and height) is the caption band.
    void setTitleBar(QWidget *titleBar);
    // A child inside the caption band that drags the window instead of taking the press.
    void addCaptionWidget(QWidget *widget);
    // The caption band's height, scaled by the display, while no title-bar widget is set.
    void setTitleBarHeight(int height);

    // The display scale of the native part; 1.0 before the window has a native handle.
    qreal scaleFactor() const;

signals:
    void scaleFactorChanged(qreal factor);

public slots:
    void onMinimizeActionTriggered();
    // Restores a maximised window, maximises any other.
    void onMaximizeActionTriggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<FramelessHelperPrivate> d;
};

#pragma once

#include <QWidget>

namespace Orlune {

// A plain widget that draws its style-sheet background; windows derive from it for that.
class BaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BaseWidget(QWidget *parent = nullptr);
    ~BaseWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Orlune

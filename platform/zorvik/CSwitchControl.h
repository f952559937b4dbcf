#pragma once

#include <QAbstractButton>

namespace Zorvik {

// An on/off switch. setToggle changes the state the same way a click does, so it emits toggled
// when the state changes.
class CSwitchControl : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CSwitchControl(QWidget *parent = nullptr);
    ~CSwitchControl() override;

    void setToggle(bool on) { setChecked(on); }
    bool isToggled() const { return isChecked(); }
    QSize sizeHint() const override { return QSize(48, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Zorvik

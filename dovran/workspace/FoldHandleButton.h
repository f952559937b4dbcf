#pragma once

#include <QPushButton>

namespace Orlune {

// The file list's show/hide handle: a 15 x 46 tab whose face (chevron left while the list shows,
// right while it is hidden; lighter under the mouse) is drawn from its own pictures. As style-sheet
// border images those pictures were read at the first polish, and Qt's reader, left to detect their
// format, loaded every image-format plug-in for them on the road to the first paint.
class FoldHandleButton : public QPushButton
{
public:
    explicit FoldHandleButton(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace Orlune

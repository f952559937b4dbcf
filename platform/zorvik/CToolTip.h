#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace Zorvik {

// The library's tool tip: Qt's, under the library's entry point.
class CToolTip
{
public:
    static void showText(const QPoint &globalPos, const QString &text, QWidget *widget = nullptr);
};

} // namespace Zorvik

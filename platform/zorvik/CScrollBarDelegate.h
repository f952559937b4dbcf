#pragma once

#include <QObject>

class QAbstractScrollArea;

namespace Zorvik {

// Gives a scroll area's scroll bars the library's slim look; a child of the area.
class CScrollBarDelegate : public QObject
{
    Q_OBJECT
public:
    explicit CScrollBarDelegate(QAbstractScrollArea *area);
};

} // namespace Zorvik

#pragma once

#include <QStyledItemDelegate>

namespace Zorvik {

// The library's base of item delegates that draw their own rows and react to clicks in them.
class CComplexDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CComplexDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
};

} // namespace Zorvik

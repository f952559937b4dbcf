#pragma once

#include <QTreeWidget>

namespace Orlune {

// The annotation tree: shows an empty-state picture and text while it has no category.
class QTreeWidgetEx : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QTreeWidgetEx(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Orlune

/*
 * Lays out the save button of a settings page, with a leading stretch that takes up the spare
 * width; the button belongs to page at once, the row only when the caller adds it.
 */
#include "dovran/workspace/SettingSaveButtonRow.h"

#include "platform/zorvik/Controls.h"

#include <QHBoxLayout>

namespace Orlune {

QHBoxLayout *settingSaveButtonRow(QWidget *page, const QString &text, const QString &objectName, QPushButton **button)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->addStretch(1);
    *button = new Zorvik::CPushButton(text, page);
    (*button)->setObjectName(objectName);
    (*button)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    (*button)->setMinimumSize(100, 30);
    row->addWidget(*button);
    return row;
}

} // namespace Orlune

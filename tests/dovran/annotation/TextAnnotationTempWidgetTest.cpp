/*
 * Checks that the template manager belongs to the parent it is given, has its title and starts at
 * its minimum size, 950 by 650.
 */
#include "dovran/annotation/TextAnnotationTempWidget.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TextAnnotationTempWidget, IsTheTitledTemplateManagerDialog)
{
    QWidget parent;
    auto *dialog = new Orlune::TextAnnotationTempWidget(&parent);
    EXPECT_EQ(dialog->parentWidget(), &parent);
    EXPECT_EQ(dialog->title(), QString("TextAnnotationTempWidget"));
    EXPECT_EQ(dialog->size(), QSize(950, 650));
    EXPECT_EQ(dialog->minimumSize(), QSize(950, 650));
}

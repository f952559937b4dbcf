#pragma once

#include "support/EnglishCatalogue.h"

#include "dovran/report/ExportReportWidget.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// A report editor shown on the screen in English, with an empty template folder, for tests that
// drive it by mouse and keyboard.
class ShownEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(english.loaded());
        editor.init(templates.path() + "/");
        editor.resize(1200, 900);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    keldratest::EnglishCatalogue english;
    QTemporaryDir templates;
    Orlune::ExportReportWidget editor;
};

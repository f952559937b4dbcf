#pragma once

#include "dovran/app/TServer.h"
#include "support/EnglishCatalogue.h"
#include "support/TestWorld.h"

#include <QApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace reporttest {

// A window's look in English and, with the Chinese catalogue above the English one, in Chinese
// (parameter "en" or "zh"), under the program's style sheet.
class LanguageLook : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(english.loaded());
        if (QString(GetParam()) == "zh") {
            const QString folder = QString::fromStdString(keldratest::binaryDir()) + "/bin/translations";
            ASSERT_TRUE(chinese.load("Editor_zh.qm", folder));
            QCoreApplication::installTranslator(&chinese);
        }
        qApp->setStyleSheet(Orlune::TServer::styleSheetText());
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        QCoreApplication::removeTranslator(&chinese);
    }

    keldratest::EnglishCatalogue english;
    QTranslator chinese;
};

} // namespace reporttest

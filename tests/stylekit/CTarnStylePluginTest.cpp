/*
 * Reaches the style plugin by two routes, through QStyleFactory and by loading its file with
 * QPluginLoader, and checks the key, the metadata and the refusal of other keys. The factory finds
 * plugins through the application's library paths, which are process-wide, so the test that needs
 * the folder absent runs in its own process.
 */
#include "VelmarPlugin.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStylePlugin>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(CTarnStylePlugin, FactoryListsTheKeyAndMakesTheStyleInAnyLetterCase)
{
    QCoreApplication::addLibraryPath(keldratest::velmarPluginsFolder());
    EXPECT_TRUE(QStyleFactory::keys().contains(QStringLiteral("CTarnStyle"))) << QStyleFactory::keys().join(',').toStdString();
    for (const QString key : {"CTarnStyle", "ctarnstyle", "CTARNSTYLE"}) {
        SCOPED_TRACE(key.toStdString());
        const std::unique_ptr<QStyle> style = keldratest::createTarnStyle(key);
        ASSERT_NE(style, nullptr);
        EXPECT_STREQ(style->metaObject()->className(), "TarnStyleToolkit::CTarnStyle");
    }
}

TEST(CTarnStylePlugin, MetadataNamesTheStyleKeyAndCreateRefusesOtherKeys)
{
    QPluginLoader loader(keldratest::velmarFile());
    const QJsonObject meta = loader.metaData();
    EXPECT_EQ(meta.value("IID").toString(), QStringLiteral(QStyleFactoryInterface_iid));
    EXPECT_EQ(meta.value("className").toString(), QStringLiteral("CTarnStylePlugin"));
    EXPECT_EQ(meta.value("MetaData").toObject().value("Keys").toArray(), QJsonArray{"CTarnStyle"});

    auto *plugin = qobject_cast<QStylePlugin *>(loader.instance());
    ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
    EXPECT_EQ(plugin, loader.instance());
    // Near misses: empty, another style, a trailing blank, an extra letter and a missing one; only
    // letter case may differ.
    for (const QString key : {"", "Fusion", "CTarnStyle ", "CTarnStyleX", "TarnStyle"}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(std::unique_ptr<QStyle>(plugin->create(key)), nullptr);
    }
    EXPECT_NE(std::unique_ptr<QStyle>(plugin->create("cTaRnStYlE")), nullptr);
}

// Library paths only ever grow inside one process, so the question is asked in a fresh copy of
// this test program that never adds the plugins folder.
TEST(CTarnStylePlugin, FactoryAnswersNullWithoutThePluginsFolder)
{
    // The threadsafe style starts the binary anew for the child; a plain fork would inherit paths
    // added by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only when the key is neither listed nor creatable; either one gives 1
    // and fails the test.
    EXPECT_EXIT(std::exit(QStyleFactory::keys().contains(QStringLiteral("CTarnStyle"))
                                  || QStyleFactory::create(QStringLiteral("CTarnStyle"))
                              ? 1
                              : 0),
                ::testing::ExitedWithCode(0), "");
}

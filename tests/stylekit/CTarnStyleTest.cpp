#include "VelmarPlugin.h"
#include "support/QtPrinters.h"
#include "support/ScreenContrast.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The style under test beside the default style it proxies, which renders the reference images.
class CTarnStyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tarn = keldratest::createTarnStyle();
        ASSERT_NE(tarn, nullptr);
        base = QApplication::style();
    }

    std::unique_ptr<QStyle> tarn;
    QStyle *base = nullptr;
};

QImage render(QWidget &widget)
{
    return widget.grab().toImage();
}

} // namespace

TEST_F(CTarnStyleTest, MenuPanelIsThreePixelsAndSmallIconsAre24)
{
    EXPECT_EQ(tarn->pixelMetric(QStyle::PM_MenuPanelWidth), 3);
    EXPECT_EQ(tarn->pixelMetric(QStyle::PM_SmallIconSize), 24);
    for (QStyle::PixelMetric metric : {QStyle::PM_ButtonMargin, QStyle::PM_DefaultFrameWidth, QStyle::PM_MenuHMargin,
                                       QStyle::PM_MenuVMargin, QStyle::PM_LargeIconSize, QStyle::PM_ToolBarIconSize,
                                       QStyle::PM_ScrollBarExtent}) {
        SCOPED_TRACE(metric);
        EXPECT_EQ(tarn->pixelMetric(metric), base->pixelMetric(metric));
    }

    // The widgets take the metrics from the style: the first menu entry sits inside the wider panel,
    // and a combo box shows its icons at the small icon size.
    QMenu baseMenu;
    QMenu tarnMenu;
    tarnMenu.setStyle(tarn.get());
    for (QMenu *menu : {&baseMenu, &tarnMenu}) {
        menu->addAction(QStringLiteral("Open"));
        menu->addAction(QStringLiteral("Save"));
    }
    const int widening = 3 - base->pixelMetric(QStyle::PM_MenuPanelWidth);
    EXPECT_EQ(tarnMenu.actionGeometry(tarnMenu.actions().first()).topLeft(),
              baseMenu.actionGeometry(baseMenu.actions().first()).topLeft() + QPoint(widening, widening));
    EXPECT_EQ(tarnMenu.sizeHint(), baseMenu.sizeHint() + QSize(2 * widening, 2 * widening));

    QComboBox combo;
    combo.setStyle(tarn.get());
    EXPECT_EQ(combo.iconSize(), QSize(24, 24));
}

// A list whose current item is not selected marks its focus with the focus rectangle only: moved
// there with the Tab key, the list shows a ring that stands out 3:1 from what it covers on the dark
// theme; focused by a click only, it shows none.
TEST_F(CTarnStyleTest, KeyboardFocusShowsARingAndAClickShowsNone)
{
    for (const bool byKeyboard : {true, false}) {
        SCOPED_TRACE(byKeyboard ? "Tab key" : "mouse click");
        QWidget window;
        QPalette dark;
        dark.setColor(QPalette::Base, QColor(0x1f, 0x23, 0x29));
        dark.setColor(QPalette::Window, QColor(0x1f, 0x23, 0x29));
        dark.setColor(QPalette::Text, QColor(0xe4, 0xe6, 0xea));
        window.setPalette(dark);
        auto *list = new QListWidget(&window);
        auto *other = new QListWidget(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        list->addItems({QStringLiteral("First"), QStringLiteral("Second")});
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        list->setStyle(tarn.get());
        window.resize(200, 240);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        QTest::mouseClick(other->viewport(), Qt::LeftButton, {}, QPoint(5, other->viewport()->height() - 5));
        ASSERT_TRUE(other->hasFocus());
        const QImage unfocused = render(*list);
        if (byKeyboard)
            QTest::keyClick(other, Qt::Key_Tab);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 5));
        ASSERT_TRUE(list->hasFocus());
        const QImage focused = render(*list);
        ASSERT_EQ(focused.size(), unfocused.size());

        const keldratest::PixelChange ring = keldratest::pixelChange(unfocused, focused);
        if (byKeyboard) {
            EXPECT_GT(ring.count, 40) << "a ring around the current item";
            EXPECT_GE(ring.weakest, 3.0);
        } else {
            EXPECT_EQ(ring.count, 0);
        }
    }
}

TEST_F(CTarnStyleTest, SingleLineItemTextIsElidedAtTheRightEdge)
{
    const QString longText = QStringLiteral("Acoustic imaging report of the compressor hall");
    struct Case {
        const char *name;
        QString text;
        bool wordWrap;
        bool elided;
    } const cases[] = {
        {"single line too wide", longText, false, true},
        {"single line that fits", QStringLiteral("Hall"), false, false},
        {"word wrap", longText, true, false},
        {"line break", QStringLiteral("Acoustic imaging report\nof the compressor hall"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLabel tarnLabel(c.text);
        QLabel baseLabel;
        tarnLabel.setStyle(tarn.get());
        for (QLabel *label : {&tarnLabel, &baseLabel}) {
            label->setWordWrap(c.wordWrap);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setFixedSize(120, 60);
        }
        QString expected = c.text;
        if (c.elided) {
            expected = tarnLabel.fontMetrics().elidedText(c.text, Qt::ElideRight, tarnLabel.contentsRect().width());
            EXPECT_TRUE(expected.endsWith(QChar(0x2026))) << expected.toStdString();
        }
        baseLabel.setText(expected);
        EXPECT_EQ(render(tarnLabel), render(baseLabel));
        tarnLabel.setStyle(nullptr);
    }
}

TEST_F(CTarnStyleTest, MnemonicMarkersTakeNoRoomAndTheCallersFlagsDecideHowTheyShow)
{
    // The text fits only when its markers are not counted. Drawn without mnemonic flags the
    // markers show as written; hidden mnemonics stay hidden.
    // The Chinese text is Qt's own file dialog label: its marker ends a script run.
    const struct {
        QString text;
        QString shown;
    } texts[] = {
        {QStringLiteral("&Save &report"), QStringLiteral("Save report")},
        {QString::fromUtf8("文件名称(&N)："), QString::fromUtf8("文件名称(N)：")},
    };
    const QFont font = QApplication::font();
    for (const auto &[text, shown] : texts) {
        for (int flags : {int(Qt::AlignLeft), int(Qt::TextHideMnemonic)}) {
            SCOPED_TRACE(shown.toStdString() + " " + std::to_string(flags));
            const QRect rect(0, 0, QFontMetrics(font).horizontalAdvance(shown), 30);
            const auto draw = [&](const QStyle &style) {
                QImage image(rect.size() + QSize(40, 0), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setFont(font);
                style.drawItemText(&painter, rect, flags, QApplication::palette(), true, text,
                                   QPalette::WindowText);
                return image;
            };
            EXPECT_EQ(draw(*tarn), draw(*base));
        }
    }
}

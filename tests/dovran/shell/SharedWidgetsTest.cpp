/*
 * Checks a set of small shared widgets: texts cut to the available width, a view for empty
 * content, a widget that paints its style-sheet background and a picture preview. Most tests show
 * a widget at a chosen size, wait until it is exposed, and then read its texts or grab its pixels.
 * The expected cut text is computed from the widget's own font metrics, so it does not depend on
 * the font installed. The moc include at the end is needed because a class with Q_OBJECT is
 * defined in this source file.
 */
#include "support/ShellTestSupport.h"

#include "dovran/shell/BaseEmptyView.h"
#include "dovran/shell/BaseWidget.h"
#include "dovran/shell/ElideLabel.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/shell/ElideRadioButton.h"
#include "dovran/shell/PreviewPictureWidget.h"
#include "support/ScreenContrast.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Orlune;

namespace {

class SharedWidgets : public shelltest::ShellTest
{
};

// Long enough to be cut at the narrow widths used below and to fit whole at 2000 pixels.
const QString kLongText = QStringLiteral("Import acoustic pictures to begin the analysis of the leaks");

// A widget class of its own without a paintEvent, as the windows that need BaseWidget would be.
class PlainWindowClass : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Resizes, shows and repaints at once, so that the caller reads the text after a paint at the new
// width rather than whenever the next paint event arrives. It returns void because the ASSERT
// macros require that.
template <typename Widget>
void showAtWidth(Widget &widget, int width)
{
    widget.resize(width, 30);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.repaint();
}

} // namespace

TEST_F(SharedWidgets, ElidedTextFollowsTheWidthAndTheToolTipHoldsTheWholeText)
{
    ElideLabelBasedLabel label;
    ElideRadioButton radio;
    EXPECT_EQ(label.objectName(), QString("ElideLabelBasedLabel"));
    EXPECT_EQ(label.windowTitle(), QString("ElideLabelBasedLabel"));
    EXPECT_EQ(label.size(), QSize(400, 300));
    label.setText(kLongText);
    radio.setText(kLongText);

    showAtWidth(label, 120);
    showAtWidth(radio, 120);
    // The same call the label is expected to make: its own font, the full 120 pixels, and mnemonic
    // markers not counted as visible characters.
    const QString cut = label.fontMetrics().elidedText(kLongText, Qt::ElideRight, 120, Qt::TextShowMnemonic);
    EXPECT_EQ(label.text(), cut);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_TRUE(radio.text().endsWith(QChar(0x2026))) << radio.text().toStdString();
    EXPECT_LT(radio.text().size(), cut.size()) << "the radio's indicator takes its part of the width";
    EXPECT_EQ(label.toolTip(), kLongText);
    EXPECT_EQ(radio.toolTip(), kLongText);

    // Widened again, the whole text returns without a new setText.
    showAtWidth(label, 2000);
    showAtWidth(radio, 2000);
    EXPECT_EQ(label.text(), kLongText);
    EXPECT_EQ(radio.text(), kLongText);
    EXPECT_EQ(label.fullText(), kLongText);
    EXPECT_EQ(label.toolTip(), kLongText) << "the tool tip is set also when nothing is cut";

    // An empty text must also clear the tool tip, or the old sentence would stay on a blank label.
    label.setText(QString());
    label.repaint();
    EXPECT_EQ(label.toolTip(), QString());
}

// The ellipsis of a cut radio text is drawn whole: the style draws the text beside the indicator,
// so a text cut to the whole width would be clipped at the right edge, ellipsis and all. The cut
// radio must look exactly as a wider plain radio with the same text, which draws nothing further.
TEST_F(SharedWidgets, CutRadioTextShowsItsWholeEllipsis)
{
    // The indicator's size and spacing come from the style, so the room left for the text differs
    // between the two looks. The QRadioButton selector matches subclasses too, so one sheet styles
    // both radios compared below.
    const struct {
        const char *name;
        QString styleSheet;
    } looks[] = {
        {"the platform's indicator", "QRadioButton { color: #e4e6ea; background: #25272b; }"},
        {"a style-sheet indicator",
         "QRadioButton { color: #e4e6ea; background: #25272b; spacing: 8px; }"
         "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid #8a8f98; border-radius: 7px; }"},
    };
    const int room = 80;
    for (const auto &look : looks) {
        // Nine widths, from 100 to 220 in steps of 15, so that the cut falls at different places
        // in the text.
        for (int width = 100; width <= 220; width += 15) {
            SCOPED_TRACE(std::string(look.name) + " at width " + std::to_string(width));
            ElideRadioButton radio;
            radio.setStyleSheet(look.styleSheet);
            radio.setText(kLongText);
            showAtWidth(radio, width);
            const QImage cut = radio.grab().toImage();
            ASSERT_TRUE(radio.text().endsWith(QChar(0x2026))) << radio.text().toStdString();

            // Given the text that is already cut, with 80 pixels more than the first radio had, so
            // it has room to draw the ellipsis whole.
            QRadioButton whole(radio.text());
            whole.setStyleSheet(look.styleSheet);
            showAtWidth(whole, width + room);
            const QImage wide = whole.grab().toImage();
            ASSERT_EQ(wide.height(), cut.height());
            // Looks at the extra strip alone, at width 100 the columns 100 to 179. A contrast near
            // 1 means bare background; more would mean that the text runs past the narrow radio's
            // edge.
            EXPECT_LT(keldratest::textContrast(wide, QRect(width, 0, room, wide.height())), 1.2)
                << "the shown text is wider than the radio";
            // Compares pixel for pixel over the narrow radio's area, so an ellipsis clipped there
            // would show as a difference.
            EXPECT_TRUE(wide.copy(0, 0, width, wide.height()) == cut) << "the radio draws its text otherwise";
        }
    }
}

TEST_F(SharedWidgets, EmptyViewShowsItsContentAndPassesTheButtonClickOn)
{
    BaseEmptyView view;
    EXPECT_EQ(view.objectName(), QString("BaseEmptyView"));
    EXPECT_EQ(view.windowTitle(), QString("BaseEmptyView"));
    Ui::BaseEmptyView *form = view.form();
    EXPECT_EQ(form->NewAddBtn->minimumSize(), QSize(96, 32));
    EXPECT_EQ(form->NewAddBtn->maximumSize(), QSize(96, 32));
    EXPECT_EQ(form->TipsLabel->maximumHeight(), 20);
    EXPECT_EQ(form->verticalLayout_2->spacing(), 16);
    EXPECT_EQ(form->verticalLayout->spacing(), 2);

    QSignalSpy clicked(&view, &BaseEmptyView::signalNewAddBtnClicked);
    view.setContent(QPixmap(), kLongText, "Import");
    EXPECT_FALSE(view.acceptDrops());
    EXPECT_TRUE(view.testAttribute(Qt::WA_StyledBackground));
    EXPECT_TRUE(form->DefaultPicLabel->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(form->NewAddBtn->text(), QString("Import"));
    EXPECT_EQ(form->NewAddBtn->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    view.resize(220, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    EXPECT_EQ(form->TipsLabel->fullText(), kLongText);
    // Uses the width the layout gave the label, not the view's 220 pixels, since margins may take
    // some of it.
    EXPECT_EQ(form->TipsLabel->text(), form->TipsLabel->fontMetrics().elidedText(
                                           kLongText, Qt::ElideRight, form->TipsLabel->width(), Qt::TextShowMnemonic));
    EXPECT_NE(form->TipsLabel->text(), kLongText);

    QTest::mouseClick(form->NewAddBtn, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    // New content replaces the old; the click is still reported once.
    QPixmap picture(32, 24);
    picture.fill(Qt::green);
    view.setContent(picture, "Nothing here", "Add");
    EXPECT_EQ(form->DefaultPicLabel->pixmap(Qt::ReturnByValue).size(), QSize(32, 24));
    EXPECT_EQ(form->NewAddBtn->text(), QString("Add"));
    QTest::mouseClick(form->NewAddBtn, Qt::LeftButton);
    // The count goes from 1 to 2. If the second setContent had connected the button again, this
    // click would be reported twice and the count would be 3.
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(SharedWidgets, BaseWidgetDrawsItsStyleSheetBackground)
{
    QWidget window;
    window.resize(100, 30);
    // Type selectors match the class name from the meta-object, with "--" written for "::". The
    // white is tied to the object name so that it applies to the window alone and not to its
    // children.
    window.setStyleSheet("QWidget#window { background-color: white; }"
                         "Orlune--BaseWidget, PlainWindowClass { background-color: rgb(200, 20, 90); }");
    window.setObjectName("window");
    auto *drawn = new BaseWidget(&window);
    auto *plain = new PlainWindowClass(&window);
    drawn->setGeometry(0, 0, 50, 30);
    plain->setGeometry(50, 0, 50, 30);
    const QImage shown = window.grab().toImage();
    // The two children cover columns 0 to 49 and 50 to 99, so x = 25 and x = 75 are their middles.
    EXPECT_EQ(shown.pixelColor(25, 15), QColor(200, 20, 90));
    EXPECT_EQ(shown.pixelColor(75, 15), QColor(Qt::white))
        << "a widget class without its own painting leaves the background out; BaseWidget is for that";

    ElideLabel button;
    // Despite its name, ElideLabel is a push button by type.
    EXPECT_TRUE(qobject_cast<Zorvik::CPushButton *>(&button));
}

TEST_F(SharedWidgets, PreviewShowsALoadablePictureStretchedToItsSize)
{
    QWidget owner;
    auto *preview = new PreviewPictureWidget(&owner);
    EXPECT_TRUE(preview->windowFlags() & Qt::Tool);
    EXPECT_EQ(preview->windowTitle(), QString::fromUtf8("原始图片预览"));
    EXPECT_FALSE(preview->isVisible());

    QTemporaryDir folder;
    // A position of its own, neither the default nor the requested one, so that the check below
    // can tell whether a failed load moved the window.
    preview->move(5, 6);
    preview->showPicture(folder.filePath("missing.png"), QPoint(300, 200));
    EXPECT_EQ(preview->size(), QSize(800, 480));
    EXPECT_EQ(preview->pos(), QPoint(5, 6));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(preview->picture().isNull());

    // A picture of another aspect: left half red, right half blue.
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the image is saved.
    QPainter(&picture).fillRect(50, 0, 50, 100, Qt::blue);
    const QString path = folder.filePath("picture.png");
    ASSERT_TRUE(picture.save(path));
    preview->showPicture(path, QPoint(300, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->pos(), QPoint(300, 200));
    const QImage shown = preview->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(800, 480));
    // Stretching 100 x 100 to 800 x 480 moves the colour border from x = 50 to x = 400. The
    // samples at 395 and 405 keep clear of pixels blended at the border. Those near the corners
    // would fail if the aspect were kept, as a 480 x 480 picture would leave 320 columns
    // uncovered.
    for (const QPoint &p : {QPoint(2, 2), QPoint(395, 240), QPoint(2, 477)})
        EXPECT_EQ(shown.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
    for (const QPoint &p : {QPoint(405, 2), QPoint(797, 477)})
        EXPECT_EQ(shown.pixelColor(p), QColor(Qt::blue)) << p.x() << "," << p.y();

    // A later file that does not load keeps the picture and the window.
    preview->showPicture(folder.filePath("missing.png"), QPoint(0, 0));
    EXPECT_FALSE(preview->picture().isNull());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->pos(), QPoint(300, 200));
}

#include "SharedWidgetsTest.moc"

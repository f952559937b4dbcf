// Text cells: placeholder, alignment codes, editing with the keys (line breaks, plain paste, every
// end of editing committing the text), growth in whole rows, the two stream records and XML, the
// name item and the factory kinds.
#include "PageEvents.h"
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/EditTextItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace Orlune;

namespace {

// A content page shown and active, with one 20 x 1 text cell in its first line.
struct TextPage
{
    // Members are destroyed after the destructor body has run, so the scene is still there when
    // the destructor takes the page out of it.
    reporttest::ShownScene shown{0.25};
    ContentPageItemObj *page = new ContentPageItemObj;
    TextUnitItemV2 *cell = new TextUnitItemV2(20, 1, 4);

    TextPage()
    {
        page->lineAt(0)->appendCell(cell);
        shown.show(page);
        reporttest::activate(shown.scene.get());
    }
    // The page leaves the scene before it is deleted, so the scene never holds a pointer to a dead
    // page. The cell is not deleted here, since it was handed to the page's first line.
    ~TextPage()
    {
        shown.scene->setCurrentPage(nullptr);
        delete page;
    }
    // Sends the double click straight to the scene, which finds the item under the scene position.
    // The point is therefore taken in the editor's own coordinates and mapped. The button must be
    // set, because Qt passes over items that do not accept the button of the event.
    void startEditing()
    {
        QGraphicsSceneMouseEvent click(QEvent::GraphicsSceneMouseDoubleClick);
        click.setScenePos(cell->editor()->mapToScene(QPointF(10, 10)));
        click.setButton(Qt::LeftButton);
        click.setButtons(Qt::LeftButton);
        QApplication::sendEvent(shown.scene.get(), &click);
    }
    void type(const QString &text) { QTest::keyClicks(shown.view->viewport(), text); }
    // Sends a press without a release and without text, so the editor can recognise it only by key
    // code and modifiers. The scene passes it to its focus item.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(shown.scene.get(), &press);
        shown.settle();
    }
    // The reverse of key(): each character is a press with key code 0 that carries the character
    // as its text, so "one" makes three events. The scene settles once, after the last.
    void typeText(const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(shown.scene.get(), &press);
        }
        shown.settle();
    }
};

} // namespace

TEST(TextUnitItem, NewCellShowsThePlaceholderAndEditingEmptiesIt)
{
    TextPage t;
    EXPECT_TRUE(t.cell->placeholderShown());
    // The value reads as alpha, red, green, blue: grey 0x99 at alpha 0x99, which is 153 of 255 or
    // 60 % opaque. rgba() is compared because rgb() would drop the alpha.
    EXPECT_EQ(t.cell->editor()->defaultTextColor().rgba(), 0x99999999u);
    EXPECT_FALSE(t.cell->editor()->toPlainText().isEmpty());
    EXPECT_NE(t.cell->editor()->toPlainText(), "VPKKHaJXgDwIPJKNhV") << "the placeholder is translated";
    // The placeholder lives in the editor's document only; text() must not report it as content.
    EXPECT_EQ(t.cell->text(), "");
    EXPECT_EQ(t.cell->fontPixelSize(), 120);
    t.startEditing();
    EXPECT_TRUE(t.cell->editor()->isEditing());
    EXPECT_EQ(t.cell->editor()->toPlainText(), "");
}

TEST(TextUnitItem, AlignmentCodes)
{
    TextUnitItem cell(10, 1, 4);
    // Codes 1, 2 and 4 are kept and others become 1. The one cell goes through the list in order,
    // so 3 arrives while the alignment is 4: the result 1 shows a fallback, not the old value
    // kept.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 2}, {4, 4}, {3, 1}, {0, 1}};
    for (const auto &c : cases) {
        cell.setAlignment(c.first);
        EXPECT_EQ(cell.alignment(), c.second) << "code " << c.first;
    }
}

TEST(TextUnitItem, EveryEndOfEditingCommitsTheText)
{
    struct Case
    {
        const char *name;
        std::function<void(TextPage &)> end;
    };
    const std::vector<Case> cases = {
        {"Return", [](TextPage &t) { t.key(Qt::Key_Return); }},
        {"keypad Enter", [](TextPage &t) { t.key(Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Tab", [](TextPage &t) { t.key(Qt::Key_Tab); }},
        {"focus loss by the keyboard", [](TextPage &t) { t.cell->editor()->clearFocus(); }},
        {"focus loss by the mouse", [](TextPage &t) {
             // Going through the scene lets the test give the mouse as the reason; the item's
             // clearFocus() takes none.
             t.shown.scene->setFocusItem(nullptr, Qt::MouseFocusReason);
         }},
    };
    for (const Case &c : cases) {
        // A new page for each case, so that text committed by one ending cannot satisfy the check
        // of the next.
        TextPage t;
        t.startEditing();
        t.typeText("Leak report");
        c.end(t);
        EXPECT_EQ(t.cell->text(), "Leak report") << c.name;
        EXPECT_FALSE(t.cell->editor()->isEditing()) << c.name;
    }
}

TEST(TextUnitItem, AltReturnBreaksTheLineAndTheCellGrowsInWholeRows)
{
    TextPage t;
    t.startEditing();
    // Measured with the editor already open, so the later comparison shows growth from the typed
    // lines and not from the start of editing.
    const qreal oneRow = t.cell->rect().height();
    t.typeText("one");
    t.key(Qt::Key_Return, Qt::AltModifier);
    t.typeText("two");
    t.key(Qt::Key_Enter, Qt::KeypadModifier | Qt::AltModifier);
    t.typeText("three");
    EXPECT_TRUE(t.cell->editor()->isEditing()) << "a line break does not end editing";
    EXPECT_EQ(t.cell->editor()->toPlainText(), "one\ntwo\nthree");
    EXPECT_GT(t.cell->unitSize().height(), 1);
    EXPECT_GT(t.cell->rect().height(), oneRow);
    // A row is 58 units high: a cell of three rows must ask for 174. The row count comes from the
    // cell itself, so only the whole multiple is fixed here.
    EXPECT_EQ(t.cell->effectiveSizeHint(Qt::PreferredSize).height(), t.cell->unitSize().height() * 58.0)
        << "the line gives it whole rows";
    t.key(Qt::Key_Return);
    EXPECT_EQ(t.cell->text(), "one\ntwo\nthree");
}

TEST(TextUnitItem, CtrlVPastesPlainText)
{
    TextPage t;
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    auto *mime = new QMimeData;
    mime->setHtml("<b>bold</b> words");
    mime->setText("bold words");
    QApplication::clipboard()->setMimeData(mime);
    t.startEditing();
    t.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.cell->editor()->toPlainText(), "bold words");
    // The plain text is the same for both formats and cannot tell them apart. Bold would show in
    // the HTML, where Qt writes it as font-weight:600.
    EXPECT_FALSE(t.cell->editor()->toHtml().contains("font-weight:600")) << "no rich text";
}

TEST(TextUnitItem, StreamRecordsOfBothKinds)
{
    TextUnitItemV2 source(30, 1, 4);
    // Holds Chinese characters besides the umlaut, so an encoding limited to Latin-1 would lose
    // part of the text.
    source.setText(QString::fromUtf8("Prüfbericht 报告"));
    source.setFontPixelSize(80);
    source.setAlignment(4);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The bytes do not record the stream version, so each reader below has to set the same one.
    out.setVersion(0);
    source.writeStream(out);

    // Starts at size 0 x 0, so the width of 30 can come only from the record.
    TextUnitItemV2 copy(0, 0, 4);
    QDataStream in(bytes);
    in.setVersion(0);
    copy.readStream(in);
    EXPECT_EQ(copy.text(), source.text());
    EXPECT_EQ(copy.fontPixelSize(), 80);
    EXPECT_EQ(copy.alignment(), 4);
    EXPECT_EQ(copy.unitSize().width(), 30);

    // The first kind reads bytes written by the second, so the fields they share must keep a
    // common layout. Its font size stays at the default 120 although the writer had 80.
    TextUnitItem older(0, 0, 4);
    QDataStream five(bytes);
    five.setVersion(0);
    older.readStream(five);
    EXPECT_EQ(older.text(), source.text());
    EXPECT_EQ(older.fontPixelSize(), 120) << "the older record has no font size";

    TextUnitItemV2 unchanged(3, 1, 4);
    // Only the last two bytes are missing, yet the text must stay empty too: a reader has to check
    // the whole record before it applies a field.
    QDataStream cut(bytes.left(bytes.size() - 2));
    cut.setVersion(0);
    unchanged.readStream(cut);
    EXPECT_EQ(unchanged.text(), "") << "a short record changes nothing";
}

TEST(TextUnitItem, XmlRoundTripThroughAPage)
{
    const bool singleLine = true;
    ContentPageItemObj page(singleLine);
    auto *cell = new TextUnitItemV2(40, 1, 4);
    page.lineAt(0)->appendCell(cell);
    cell->setText("Gas leak survey");
    cell->setFontPixelSize(96);
    cell->setAlignment(2);
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    ASSERT_TRUE(page.writeXml(doc, reporttest::emptyPackage()));
    ContentPageItemObj copy;
    ASSERT_TRUE(copy.readXml(xmlDocGetRootElement(doc), reporttest::emptyPackage()));
    // The document is freed before the cells are examined, so they must hold copies and not
    // pointers into the XML tree.
    xmlFreeDoc(doc);
    const QList<ReportCellItem *> texts = copy.cellsOfType(TextUnitItemV2Type);
    ASSERT_EQ(texts.size(), 1);
    auto *read = static_cast<TextUnitItemV2 *>(texts.first());
    EXPECT_EQ(read->text(), "Gas leak survey");
    EXPECT_EQ(read->fontPixelSize(), 96);
    EXPECT_EQ(read->alignment(), 2);
    EXPECT_EQ(copy.lastTextUnitText(), "") << "only cells of the first text kind count";
}

TEST(TextUnitItem, FactoryBuildsTextCellsOfBothKinds)
{
    std::unique_ptr<ReportCellItem> first(ReportCellFactory::create(15));
    std::unique_ptr<ReportCellItem> second(ReportCellFactory::create(37));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->type(), TextUnitItemType);
    EXPECT_EQ(second->type(), TextUnitItemV2Type);
    // A cell built from code 15 is of the first type but reports 37 as its stored kind, and the
    // factory turns 37 into the second type.
    EXPECT_EQ(first->storedKind(), 37);
    EXPECT_EQ(second->cellKind(), 37);
}

TEST(RadiometricNameItem, CannotBeSelectedFocusedOrEdited)
{
    TextPage t;
    auto *name = new RadiometricNameItem(0, t.cell);
    name->setName("main.jpg");
    EXPECT_EQ(name->name(), "main.jpg");
    EXPECT_EQ(name->editor()->toPlainText(), "main.jpg");
    name->setSelected(true);
    EXPECT_FALSE(name->isSelected());
    EXPECT_FALSE(name->flags() & QGraphicsItem::ItemIsFocusable);
    // Qt skips an item that accepts no buttons, so a click on the name goes on to what lies
    // beneath it.
    EXPECT_EQ(name->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_EQ(name->alignment(), 4);
}

TEST(TextUnitItem, RendersItsText)
{
    TextPage t;
    t.cell->setText("Compressed air leak 3");
    t.shown.settle();
    QImage image(t.cell->rect().size().toSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels; the white fill keeps leftovers from counting as dark.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The source is inset by 16 units on each side, so what is drawn along the cell's edge stays
    // out of the count.
    t.shown.scene->render(&painter, QRectF(image.rect()), t.cell->sceneBoundingRect().adjusted(16, 16, -16, -16));
    painter.end();
    reporttest::saveShot(image, "text_cell");
    int dark = 0;
    // Counts pixels with a grey value below 128. White is 255 and the placeholder's grey is 153,
    // so neither adds to the count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);
}

#include "support/ReadableWindow.h"

#include "support/CatalogueEntries.h"
#include "support/ScreenContrast.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace keldratest {

namespace {

// The translation ids whose English text differs from the id: none of them may reach the screen.
QSet<QString> untranslatedLooks()
{
    QSet<QString> ids;
    for (const CatalogueEntry &entry : catalogueEntries("Editor_en.ts")) {
        if (entry.translation != entry.source)
            ids.insert(entry.source);
    }
    return ids;
}

// The texts a widget shows a person: its own, its tool tip, its items and tabs.
QStringList shownTexts(const QWidget *widget)
{
    QStringList texts{widget->toolTip()};
    if (widget->isWindow())
        texts << widget->windowTitle();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        texts << label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        texts << button->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    for (const QAction *action : widget->actions())
        texts << action->text() << action->toolTip();
    texts.removeAll(QString());
    return texts;
}

// A text cut by an eliding widget ends with an ellipsis while its whole text, kept as the tool
// tip, is longer.
bool elided(const QWidget *widget, const QString &text)
{
    return text.endsWith(QChar(0x2026)) && !widget->toolTip().isEmpty() && widget->toolTip() != text;
}

QString withoutMnemonics(QString text) { return text.replace(QRegularExpression("&(.)"), "\\1"); }

// The width a button's style leaves for its text: beside the indicator of a radio button or a check
// box, between the padding and border of a push button; less its icon.
int buttonTextRoom(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return button->style()->subElementRect(contents, &option, button).width() - iconWidth;
}

} // namespace

int firstInkColumn(const QImage &shot, const QRect &area, double contrast)
{
    const QRgb face = dominantColour(shot, area);
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (keldratest::contrast(shot.pixel(x, y), face) > contrast)
                return x;
    return -1;
}

void expectReadable(QWidget *window, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    static const QSet<QString> ids = untranslatedLooks();
    ASSERT_FALSE(ids.isEmpty());
    const QImage shot = window->grab().toImage();
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        for (const QString &text : shownTexts(widget))
            EXPECT_FALSE(ids.contains(text))
                << widget->objectName().toStdString() << " shows the id " << text.toStdString();
        if (!widget->isVisible() || widget->window() != window)
            continue;
        if (const auto *field = qobject_cast<const QLineEdit *>(widget); field && !field->text().isEmpty()) {
            const QImage face = widget->grab().toImage();
            EXPECT_GE(firstInkColumn(face, face.rect().adjusted(2, 2, -face.width() / 2, -2)), 5)
                << widget->objectName().toStdString()
                << " starts its text at the frame: " << field->text().toStdString();
        }
        const auto *label = qobject_cast<const QLabel *>(widget);
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        const bool showsText = (label && !label->text().isEmpty() && label->pixmap(Qt::ReturnByValue).isNull())
                               || (button && !button->text().isEmpty());
        if (!showsText)
            continue;
        const QString text = label ? label->text() : button->text();
        EXPECT_FALSE(elided(widget, text)) << widget->objectName().toStdString() << " elided: " << text.toStdString()
                                           << " of " << widget->toolTip().toStdString();
        if (label && !label->wordWrap() && !text.contains('\n') && label->textFormat() != Qt::RichText) {
            // A single-line label shows its whole text: nothing elided by the text or by the style.
            EXPECT_FALSE(text.endsWith(QChar(0x2026)) || text.endsWith("...")) << "elided: " << text.toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width())
                << "clipped: " << text.toStdString();
        }
        if (qobject_cast<const QPushButton *>(widget) || qobject_cast<const QRadioButton *>(widget)
            || qobject_cast<const QCheckBox *>(widget)) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(withoutMnemonics(text)), buttonTextRoom(button))
                << widget->objectName().toStdString() << " clipped: " << text.toStdString();
        }
        // The part a person sees, when it holds a line of text at least: a scrolling page hides the
        // rest until it is scrolled to.
        const QRect seen = widget->visibleRegion().boundingRect();
        if (seen.height() < widget->fontMetrics().height())
            continue;
        const QRect area(widget->mapTo(window, seen.topLeft()), seen.size());
        EXPECT_GE(textContrast(shot, area), 4.5)
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
}

void expectWhole(QWidget *page, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    const QRect inside = page->rect();
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !(qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)))
            continue;
        EXPECT_TRUE(inside.contains(QRect(widget->mapTo(page, QPoint(0, 0)), widget->size())))
            << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " sticks out";
    }
}

} // namespace keldratest

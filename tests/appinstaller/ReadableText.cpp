/*
 * Judges whether a page can be read, by comparing its widgets' texts with the translation source
 * and measuring contrast in a picture of the window. The constructor collects the ids that would
 * betray a missing translation. expectReadable then walks the widgets and reports failures through
 * gtest without stopping at the first.
 */
#include "appinstaller/ReadableText.h"

#include "support/ScreenContrast.h"
#include "support/TestWorld.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace installertest {

QHash<QString, QString> englishCatalogueTexts()
{
    QHash<QString, QString> texts;
    QFile catalogue(QString::fromStdString(keldratest::sourceDir()) + "/resources/translations/Editor_en.ts");
    EXPECT_TRUE(catalogue.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&catalogue);
    QString source;
    while (!xml.atEnd()) {
        // Relies on source standing before translation in each message of the catalogue. A source
        // that occurs in several contexts keeps the translation read last.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            texts.insert(source, xml.readElementText());
    }
    return texts;
}

ReadableText::ReadableText()
{
    const QHash<QString, QString> texts = englishCatalogueTexts();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // An id equal to its English text cannot be told from a proper translation on screen, so
        // it is left out.
        if (it.value() != it.key())
            m_ids.insert(it.key());
    }
    // With an empty set the raw-id check would pass for every text.
    EXPECT_GT(m_ids.size(), 100);
}

bool ReadableText::holdsChinese(const QString &text)
{
    // A single character from this block is enough; Chinese punctuation alone does not count.
    return text.contains(QRegularExpression(QStringLiteral("[\\x{4E00}-\\x{9FFF}]")));
}

namespace {

// Texts that read the same in every language: signs and numbers without letters, paths, the
// product name and its version.
bool isLanguageFree(const QString &text)
{
    // Passes "Keldra 1.2.0", "100%" and "/opt/Keldra", but not "Keldra Setup", whose second word
    // has letters.
    static const QRegularExpression free(QStringLiteral("^(Keldra[ 0-9.]*|[^\\p{L}]*|/.*)$"));
    return free.match(text.trimmed()).hasMatch();
}

// Check boxes are covered by the button case. Other widgets give an empty text, which the caller
// skips.
QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    return QString();
}

} // namespace

void ReadableText::expectReadable(QWidget *root, const QImage &shot, bool chinese) const
{
    QWidget *window = root->window();
    // The picture may have more pixels than the window has logical units: 1600 pixels for a width
    // of 800 gives 2, and a label at x 10 is measured from pixel 20.
    const qreal scale = shot.width() / qreal(window->width());
    int checked = 0;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        const QString text = textOf(widget);
        if (text.trimmed().isEmpty() || !widget->isVisibleTo(window) || !widget->isVisible())
            continue;
        ++checked;
        const std::string where = widget->objectName().toStdString() + " \"" + text.toStdString() + "\"";
        EXPECT_FALSE(m_ids.contains(text)) << "a raw id: " << where;
        if (chinese && !isLanguageFree(text)) {
            EXPECT_TRUE(holdsChinese(text)) << "no Chinese on a Chinese page: " << where;
        }
        // Comes after the text checks, so a disabled control must still be translated.
        if (!widget->isEnabled())
            continue; // a control that cannot be used now may step back
        QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (qobject_cast<QCheckBox *>(widget))
            area.setLeft(area.left() + 22); // the box itself is a mark, not text
        const QRect pixels(area.topLeft() * scale, area.size() * scale);
        EXPECT_GE(keldratest::textContrast(shot, pixels), 4.5) << "text hard to read: " << where;
    }
    EXPECT_GT(checked, 0) << "no text at all on " << root->objectName().toStdString();
}

} // namespace installertest

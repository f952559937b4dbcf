/*
 * Builds a table from the English catalogue that maps each id with placeholders to the id followed
 * by those placeholders, and serves it as a translator.
 */
#include "appinstaller/IdTranslator.h"

#include "appinstaller/ReadableText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace installertest {

IdTranslator::IdTranslator()
{
    static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
    const QHash<QString, QString> texts = englishCatalogueTexts();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        int highest = 0;
        // The highest number counts, not how many there are: a text holding only "%2" is shown as
        // "Id %1 %2".
        for (auto match = placeholder.globalMatch(it.value()); match.hasNext();)
            highest = std::max(highest, match.next().captured(1).toInt());
        QString shown = it.key();
        for (int i = 1; i <= highest; ++i)
            shown += QStringLiteral(" %") + QString::number(i);
        if (highest > 0)
            m_withPlaceholders.insert(it.key(), shown);
    }
    QCoreApplication::installTranslator(this);
}

IdTranslator::~IdTranslator()
{
    QCoreApplication::removeTranslator(this);
}

QString IdTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    // An id without placeholders is not in the table and yields a null string, on which Qt falls
    // back to the source text, the id itself.
    return m_withPlaceholders.value(QString::fromUtf8(sourceText));
}

QString IdTranslator::idOf(const QString &text)
{
    return text.section(QLatin1Char(' '), 0, 0);
}

} // namespace installertest

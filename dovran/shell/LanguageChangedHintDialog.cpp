/*
 * Builds a prompt in the language just chosen, without using the loaded translation. The
 * constructor first copies the static tables into maps keyed by language number, then picks the
 * row for m_language, fills the language's name into its first line and sets the title, message
 * and button texts. Traditional Chinese bypasses the maps.
 */
#include "dovran/shell/LanguageChangedHintDialog.h"

#include "dovran/shell/LanguageChangedHintTables.h"
#include "dovran/shell/ShellResources.h"

#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

using namespace Orlune::LanguageHintTables;

LanguageChangedHintDialog::LanguageChangedHintDialog(QWidget *parent, int language, int script)
    : Zorvik::CWarningDlg(parent, true)
    , m_language(language)
    , m_script(script)
{
    initTextTables();
    applyTexts();
}

LanguageChangedHintDialog::~LanguageChangedHintDialog() = default;

void LanguageChangedHintDialog::initTextTables()
{
    for (const LanguageName &entry : languageNames())
        m_languageNames.insert(entry.language, QString::fromUtf8(entry.name));
    // Text number key is stored under key string number key, so the texts of each row must keep
    // the order of textKeys().
    for (const TextRowEntry &entry : textRows()) {
        TextRow row;
        for (int key = 0; key < kTextKeyCount; ++key)
            row.insert(QString::fromLatin1(textKeys()[key]), QString::fromUtf8(entry.texts[key]));
        m_textRows.insert(entry.language, row);
    }
}

void LanguageChangedHintDialog::applyTexts()
{
    // Runs ahead of the pixmap because a ":/" path is found only once its resource is registered.
    Orlune::initShellResources();
    SetIcon(QPixmap(QStringLiteral(":/Editor/Dialog/Images/Dialog/picQuestion.svg")));
    GetConfirmBtn()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    GetCancelBtn()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Both Chinese scripts share one language number, which the map uses for the simplified row.
    // Any script other than simplified, 0 included, gets the traditional texts.
    if (m_language == QLocale::Chinese && m_script != QLocale::SimplifiedHanScript) {
        TextRow row;
        for (int key = 0; key < kTextKeyCount; ++key)
            row.insert(QString::fromLatin1(textKeys()[key]), QString::fromUtf8(traditionalChineseRow()[key]));
        applyTextRow(row, QString::fromUtf8(traditionalChineseName()));
        return;
    }
    // A language without a row yields an empty one, which leaves the title, message and buttons
    // without text.
    applyTextRow(m_textRows.value(m_language));
}

void LanguageChangedHintDialog::applyTextRow(const TextRow &row)
{
    applyTextRow(row, m_languageNames.value(m_language));
}

void LanguageChangedHintDialog::applyTextRow(const TextRow &row, const QString &languageName)
{
    const QString opening = QStringLiteral("<b><font color=\"#FFFFFF\">");
    const QString firstLine = row.value(QString::fromLatin1(textKeys()[FirstLine]));
    // An empty row has no "%1" to fill; QString::arg would complain about it.
    const QString change = firstLine.isEmpty() ? firstLine : firstLine.arg(languageName);
    // The message is rich text: the visible break comes from <br />, while the joined newlines
    // count as plain spaces. For language 31 the first line reads "Language will be changed to
    // English."
    const QString message = QStringList{opening + change + QStringLiteral("</font></b><br />"), opening,
                                        row.value(QString::fromLatin1(textKeys()[SecondLine])),
                                        QStringLiteral("</font></b>")}
                                .join(QLatin1Char('\n'));
    SetTitle(row.value(QString::fromLatin1(textKeys()[Title])));
    SetText(message);
    SetCloseBtnVisible(true);
    GetConfirmBtn()->setText(row.value(QString::fromLatin1(textKeys()[ExitNow])));
    GetCancelBtn()->setText(row.value(QString::fromLatin1(textKeys()[ExitLater])));
}

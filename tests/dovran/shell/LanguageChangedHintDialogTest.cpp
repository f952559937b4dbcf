/*
 * Checks a dialog that announces a change of language in the language being changed to. Each test
 * builds the dialog from a language and a script number and reads its title, message and button
 * texts, or shows it and clicks. One table pins the exact wording for a set of languages, and a
 * looser test covers a longer list by looking only for blanks and unfilled placeholders. The rest
 * check the message's formatting, the widgets' looks and the result each button gives. Widgets
 * that the dialog has no getter for are found by object name, so renaming those objects breaks the
 * tests.
 */
#include "support/ShellTestSupport.h"

#include "dovran/shell/LanguageChangedHintDialog.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

class LanguageHint : public shelltest::ShellTest
{
};

// The comparison is exact, so the line breaks inside the markup count as well as the words. With
// two empty sentences the markup still remains, which is what a language without a row is expected
// to show.
QString expectedMessage(const QString &first, const QString &second)
{
    return "<b><font color=\"#FFFFFF\">" + first + "</font></b><br />\n<b><font color=\"#FFFFFF\">\n" + second
        + "\n</font></b>";
}

QLabel *messageLabel(QDialog *dialog) { return dialog->findChild<QLabel *>("m_pTextLabel"); }

// Copies the four texts out of the dialog, so that a row's checks all read one state.
struct Shown
{
    explicit Shown(LanguageChangedHintDialog &dialog)
        : title(dialog.title())
        , message(dialog.text())
        , confirm(dialog.GetConfirmBtn()->text())
        , cancel(dialog.GetCancelBtn()->text())
    {
    }
    QString title, message, confirm, cancel;
};

} // namespace

TEST_F(LanguageHint, SpeaksTheChosenLanguage)
{
    struct Row { int language; int script; const char *title; const char *first; const char *second; const char *confirm; const char *cancel; };
    // Chinese stands here three times because the script matters: only the simplified script gives
    // the simplified texts, while script 0 gives the same texts as the traditional one.
    const Row rows[] = {
        {QLocale::English, 0, "Note", "Language will be changed to English.", "Restart the software to take effect.",
         "Exit Now", "Exit Later"},
        {QLocale::Chinese, QLocale::SimplifiedHanScript, "提示", "客户端语言将被切换为简体中文", "需重启软件后生效",
         "立即关闭", "稍后关闭"},
        {QLocale::Chinese, QLocale::TraditionalHanScript, "提示", "用戶端語言將切換為 繁體中文",
         "需要重新啟動軟體後才會生效", "立即關閉", "稍後關閉"},
        {QLocale::Chinese, 0, "提示", "用戶端語言將切換為 繁體中文", "需要重新啟動軟體後才會生效", "立即關閉",
         "稍後關閉"},
        {QLocale::Portuguese, 0, "Nota", "O idioma será alterado para Português.", "Reinicie o software para aplicar.",
         "Sair agora", "Sair mais tarde"},
        {QLocale::German, 0, "Hinweis", "Sprache wird auf Deutsch umgestellt.",
         "Starten Sie die Software neu, damit die Einstellung wirksam wird.", "Jetzt beendeny", "Später beenden"},
        {QLocale::Russian, 0, "Примечание", "Будет выбран язык: Русский.", "Перезапустите ПО для применения изменений.",
         "Выйти сейчас", "Выйти позже"},
        {QLocale::Czech, 0, "Pozn.", "Jazyk bude změněn na Czech.", "Restartujte software, aby se změna projevila.",
         "Ukončit nyní", "Ukončit později"},
        {QLocale::Polish, 0, "Nota", "Język zostanie zmieniony na\u00a0Polski.",
         "Uruchom ponownie oprogramowanie, aby \ufeffumożliwić uwzględnienie wprowadzonych zmian.", "Zakończ teraz",
         "Zakończ później"},
        {QLocale::NorwegianBokmal, 0, "Obs!", "Språket vil endres til Norsk.",
         "Start programvaren på nytt for å la innstillingen tre i kraft.", "Avslutt Nå!", "Avslutt Senere?"},
        {QLocale::Japanese, 0, "ヒント", "言語が日本語に変更されます。", "ソフトウェアを再起動して有効にしてください。",
         "今すぐ終了する", "後で終了する"},
        // A name without a row, and neither.
        {QLocale::Bulgarian, 0, "", "", "", "", ""},
        {QLocale::Zulu, 0, "", "", "", "", ""},
    };
    for (const Row &row : rows) {
        LanguageChangedHintDialog dialog(nullptr, row.language, row.script);
        const Shown shown(dialog);
        const std::string where = std::to_string(row.language) + "/" + std::to_string(row.script);
        // The rows hold UTF-8 bytes, hence the explicit conversion before comparing.
        EXPECT_EQ(shown.title, QString::fromUtf8(row.title)) << where;
        EXPECT_EQ(shown.message, expectedMessage(QString::fromUtf8(row.first), QString::fromUtf8(row.second))) << where;
        EXPECT_EQ(shown.confirm, QString::fromUtf8(row.confirm)) << where;
        EXPECT_EQ(shown.cancel, QString::fromUtf8(row.cancel)) << where;
    }
}

TEST_F(LanguageHint, EveryOfferedLanguageHasARowThatNamesIt)
{
    const int offered[] = {25, 28, 29, 30, 31, 36, 37, 42, 50, 58, 59, 66, 85, 90, 91, 95, 96, 108, 111, 114, 125};
    for (int language : offered) {
        LanguageChangedHintDialog dialog(nullptr, language, language == 25 ? 5 : 0);
        EXPECT_FALSE(dialog.title().isEmpty()) << language;
        EXPECT_FALSE(dialog.GetConfirmBtn()->text().isEmpty()) << language;
        EXPECT_FALSE(dialog.GetCancelBtn()->text().isEmpty()) << language;
        // A "%1" still in the text would mean that the language's name was never filled in.
        EXPECT_FALSE(dialog.text().contains("%1")) << language;
        QTextDocument document;
        document.setHtml(dialog.text());
        // Counts the plain text only. The markup alone is longer than 20 characters, so the raw
        // text would pass even with both sentences empty.
        EXPECT_GT(document.toPlainText().size(), 20) << language;
    }
}

TEST_F(LanguageHint, MessageIsTwoBoldWhiteSentences)
{
    LanguageChangedHintDialog dialog(nullptr, QLocale::English, 0);
    QLabel *label = messageLabel(&dialog);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    QTextDocument document;
    document.setHtml(dialog.text());
    QStringList lines;
    // Checks the format that the parsed text really has, not the way the markup is written.
    // Fragments of mere white space, such as the line break between the sentences, are skipped
    // because they may lie outside the bold parts.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            EXPECT_EQ(fragment.charFormat().fontWeight(), int(QFont::Bold)) << fragment.text().toStdString();
            EXPECT_EQ(fragment.charFormat().foreground().color(), QColor("#FFFFFF")) << fragment.text().toStdString();
        }
    }
    // toPlainText gives the line break element as '\n', whereas line breaks in the markup source
    // count as plain white space. That can leave blanks around the second sentence, so it is
    // trimmed before comparing.
    const QStringList shown = document.toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 2) << document.toPlainText().toStdString();
    EXPECT_EQ(shown[0], QString("Language will be changed to English."));
    EXPECT_EQ(shown[1].trimmed(), QString("Restart the software to take effect."));
}

TEST_F(LanguageHint, LooksAndButtons)
{
    // Declared before the dialogs so that it is destroyed after them. In the other order the
    // window would delete its child dialogs, which live on the stack, and they would then be
    // destroyed a second time.
    QWidget window;
    LanguageChangedHintDialog dialog(&window, QLocale::English, 0);
    EXPECT_EQ(dialog.parentWidget(), &window);
    for (QPushButton *button : {dialog.GetConfirmBtn(), dialog.GetCancelBtn()}) {
        EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    const QLabel *icon = dialog.findChild<QLabel *>("m_pIconLabel");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull()) << "the question icon comes from the resources";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A widget counts as visible only while its window is shown, so this has to follow show().
    EXPECT_TRUE(dialog.GetCloseBtn()->isVisible());
    shelltest::screenshot(&dialog, "LanguageChangedHintDialog_en");
    LanguageChangedHintDialog chinese(&window, QLocale::Chinese, QLocale::SimplifiedHanScript);
    chinese.show();
    shelltest::screenshot(&chinese, "LanguageChangedHintDialog_zh");
}

TEST_F(LanguageHint, OnlyExitNowIsAccepted)
{
    // Cancel and close give the same result, so the click counters below are needed to tell which
    // button was hit.
    struct Row { const char *button; int result; };
    for (const Row row : {Row{"m_pConfirmBtn", QDialog::Accepted}, Row{"m_pCancelBtn", QDialog::Rejected},
                          Row{"m_pCloseBtn", QDialog::Rejected}}) {
        QWidget window;
        LanguageChangedHintDialog dialog(&window, QLocale::French, 0);
        int cancelClicks = 0, closeClicks = 0;
        QObject::connect(dialog.GetCancelBtn(), &QPushButton::clicked, [&] { ++cancelClicks; });
        QObject::connect(dialog.GetCloseBtn(), &QPushButton::clicked, [&] { ++closeClicks; });
        dialog.setFocus();
        // runModal returns only once the dialog has ended, so the callback may capture the row by
        // reference. A button that failed to close the dialog would make the test fail there
        // instead of hanging.
        const int result = shelltest::runModal(&dialog, [&](QDialog *shown) {
            QTest::mouseClick(shown->findChild<QPushButton *>(row.button), Qt::LeftButton);
        });
        EXPECT_EQ(result, row.result) << row.button;
        EXPECT_EQ(cancelClicks, QString(row.button) == "m_pCancelBtn" ? 1 : 0);
        EXPECT_EQ(closeClicks, QString(row.button) == "m_pCloseBtn" ? 1 : 0);
        // The fixture starts from an empty store, so any key found here would have been written
        // during the test.
        EXPECT_TRUE(QSettings().allKeys().isEmpty()) << "the dialog writes no setting";
    }
}

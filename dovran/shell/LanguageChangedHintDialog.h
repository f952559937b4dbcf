#pragma once

#include "platform/zorvik/CWarningDlg.h"

#include <QMap>
#include <QString>

// The prompt after the user picked another interface language: the change takes effect at the
// next start, so it offers to exit now (confirm, exec() answers Accepted) or later (cancel).
// It speaks the newly chosen language from its own text tables, not from the loaded translation.
// It reads and writes no setting; its callers act on the answer.
class LanguageChangedHintDialog : public Zorvik::CWarningDlg
{
    Q_OBJECT
public:
    using TextRow = QMap<QString, QString>;

    // language: a QLocale::Language value; script: QLocale::SimplifiedHanScript or
    // QLocale::TraditionalHanScript for Chinese, 0 otherwise.
    LanguageChangedHintDialog(QWidget *parent, int language, int script);
    ~LanguageChangedHintDialog() override;

private:
    void initTextTables();
    void applyTexts();
    void applyTextRow(const TextRow &row);
    void applyTextRow(const TextRow &row, const QString &languageName);

    QMap<int, QString> m_languageNames;
    QMap<int, TextRow> m_textRows;
    int m_language;
    int m_script;
};

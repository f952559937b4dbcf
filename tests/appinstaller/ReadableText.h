#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

class QWidget;

namespace installertest {

// The project's English catalogue as its source file holds it: id to English text.
QHash<QString, QString> englishCatalogueTexts();

// What a person sees of a page: every visible label, button, check box and line edit with a text.
// Each must show a translated text, never a translation id; on a Chinese page each must hold
// Chinese characters (numbers, paths, the product name and its version aside); and its text must
// stand out from what lies behind it by a contrast of at least 4.5:1, measured in the pixels of
// the window's picture.
class ReadableText
{
public:
    ReadableText();

    // The ids of the project's catalogue whose English text differs from the id.
    const QSet<QString> &ids() const { return m_ids; }
    static bool holdsChinese(const QString &text);

    // Checks every text widget below root as painted into shot (a picture of root's window).
    void expectReadable(QWidget *root, const QImage &shot, bool chinese) const;

private:
    QSet<QString> m_ids;
};

} // namespace installertest

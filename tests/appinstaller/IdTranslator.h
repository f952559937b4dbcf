#pragma once

#include <QHash>
#include <QTranslator>

namespace installertest {

// Shows texts as their ids, as a missing catalogue would, but keeps the placeholders that the
// English text has: "SomethingIsInTheWay %1". A test then sees which text a person would get and
// with which values, and QString::arg finds its placeholders. Installed for the object's lifetime.
class IdTranslator : public QTranslator
{
public:
    IdTranslator();
    ~IdTranslator() override;
    IdTranslator(const IdTranslator &) = delete;
    IdTranslator &operator=(const IdTranslator &) = delete;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // The id of a text shown under this translator: its first word.
    static QString idOf(const QString &text);

private:
    QHash<QString, QString> m_withPlaceholders;
};

} // namespace installertest

#pragma once

#include <QProgressBar>

namespace Zorvik {

// A progress bar that shows a caller's text instead of Qt's percentage. The text position says
// where the text goes: 0 inside the bar, 1 above it.
class CIconTextProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit CIconTextProgressBar(QWidget *parent = nullptr);
    ~CIconTextProgressBar() override;

    void setCustomText(const QString &text);
    QString customText() const { return m_customText; }
    void setTextPos(int position);
    int textPos() const { return m_textPos; }
    QString text() const override { return m_customText; }

private:
    QString m_customText;
    int m_textPos = 0;
};

} // namespace Zorvik

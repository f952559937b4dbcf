#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace Zorvik {
class CNomalMessage;
}

namespace Orlune {

// The save notice of a settings page: a message bar without parent, made at the first save and
// reused, centred horizontally over the page's top-level window with its top 30 pixels below the
// window's top. GUI thread only.
class SettingSaveNotice
{
public:
    SettingSaveNotice();
    ~SettingSaveNotice();

    // success picks the success or the failure look; text is already translated.
    void show(QWidget *page, bool success, const QString &text);
    // The bar, null before the first show.
    Zorvik::CNomalMessage *bar() const { return m_bar.get(); }

private:
    std::unique_ptr<Zorvik::CNomalMessage> m_bar;
};

} // namespace Orlune

#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace Zorvik {
class CNomalMessage;
}

namespace Orlune {

// The save notice of a settings page: a message bar without parent, made at the first save and
// reused, shown beside the page's save button in the empty part of its row (below the button when
// the row has no room), so that it never covers the page's heading or fields. GUI thread only.
class SettingSaveNotice
{
public:
    SettingSaveNotice();
    ~SettingSaveNotice();

    // success picks the success or the failure look; text is already translated.
    void show(QWidget *saveButton, bool success, const QString &text);
    // The bar, null before the first show.
    Zorvik::CNomalMessage *bar() const { return m_bar.get(); }

private:
    std::unique_ptr<Zorvik::CNomalMessage> m_bar;
};

} // namespace Orlune

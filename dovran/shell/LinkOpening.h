#pragma once

#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace Orlune {

// Opens a web page, a mail address or a folder in the program the desktop has for it. A machine
// without such a program would otherwise swallow the click with a log line only: the person is
// shown whenNoProgram's text instead, which names the address to open by hand (made only then, so
// that its placeholders are filled only when it shows). True when a program took the link.
bool openLinkOrTell(const QUrl &link, const std::function<QString()> &whenNoProgram, QWidget *parent);

} // namespace Orlune

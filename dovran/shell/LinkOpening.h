#pragma once

#include <QString>

class QUrl;
class QWidget;

namespace Orlune {

// Opens a web page, a mail address or a folder in the program the desktop has for it. A machine
// without such a program would otherwise swallow the click with a log line only: the person is
// shown whenNoProgram instead, a text that names the address to open by hand. True when a program
// took the link.
bool openLinkOrTell(const QUrl &link, const QString &whenNoProgram, QWidget *parent);

} // namespace Orlune

#include "dovran/workspace/AudioMainWindow.h"

namespace Orlune {

AudioMainWindow::AudioMainWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AudioMainWindow"));
}

AudioMainWindow::~AudioMainWindow() = default;

} // namespace Orlune

#pragma once

#include <QWidget>

namespace Orlune {

// The analysis window that the main frame puts into its single tab. It is empty so far: the
// workspace's views, tool bar, docks and flows are added to it.
class AudioMainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AudioMainWindow(QWidget *parent = nullptr);
    ~AudioMainWindow() override;
};

} // namespace Orlune

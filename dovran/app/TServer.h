#pragma once

#include <QApplication>

namespace Orlune {

// The workstation's application object and the holder of its process-wide services.
class TServer : public QApplication
{
    Q_OBJECT
public:
    TServer(int &argc, char **argv);
    ~TServer() override;

    // Null until start-up has passed the single-instance test.
    static TServer *instance;

    // The users root followed by "Public/"; empty while instance is unset.
    static QString publicPath();
};

} // namespace Orlune

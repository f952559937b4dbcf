// Writes the batch report's page templates into the folder given as the only argument.
#include "dovran/report/batch/BatchTemplates.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_batch_templates <folder>\n");
        return 2;
    }
    QString error;
    if (!Orlune::BatchTemplates::writeAll(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "make_batch_templates: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

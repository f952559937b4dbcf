#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace Orlune {
class AudioMainWindow;
}

// The analysis window, shown, with the report editor the program builds (the shipped templates).
// The caller waits for it to be exposed.
std::unique_ptr<Orlune::AudioMainWindow> showAnalysisWindowWithReportEditor();

// The output of an outside program (pdftotext, pdfinfo, python3), empty when it fails.
QString runTool(const QString &program, const QStringList &arguments);

// The words of a PDF as poppler places them, each "page: word" with its box in points, for every
// two words of one page whose boxes overlap by more than a hair: texts drawn over texts.
QStringList overlappingWords(const QString &pdf);

// The words of a PDF page by page, in reading order, as poppler reads them.
QStringList pdfWords(const QString &pdf);

// Answers the cover table dialog (confirms it, with coverValues typed into its fields when given),
// the export dialog (name, format, folder; or cancels it) and the closing message of the export;
// other modal windows (the progress overlay) are passed over.
class ExportAnswers
{
public:
    ExportAnswers(QString folder, QString name, int format, bool accept = true);
    // Waits until the export's closing message has been answered.
    bool waitForEnd();

    QStringList tips;
    QStringList titles;
    int dialogs = 0;
    int coverDialogs = 0;
    QStringList coverValues;
    // What the cover dialog's fields held when it opened.
    QStringList coverSeen;
    // The document name each export dialog offered.
    QStringList namesSeen;

private:
    void answer(QWidget *modal);

    QString m_folder;
    QString m_name;
    int m_format;
    bool m_accept;
    QPointer<QWidget> m_handled;
    QTimer m_timer;
};

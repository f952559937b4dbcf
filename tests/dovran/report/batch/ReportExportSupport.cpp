/*
 * Lets tests run a report export with nobody at the screen and read the PDF it leaves. The window
 * is shown with a report editor factory in place; a timer then looks for the active modal dialog,
 * notes what it shows, fills it in and closes it, until a tip ends the wait. For the PDF,
 * pdftotext supplies words with their boxes, from which the word list and the overlaps are taken.
 */
#include "ReportExportSupport.h"

#include "dovran/report/CoverTableDialog.h"
#include "dovran/report/ExportDocumentDialog.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/ReportEditorEntry.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"

#include <QApplication>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTest>

std::unique_ptr<Orlune::AudioMainWindow> showAnalysisWindowWithReportEditor()
{
    // Set before the window is made, so the window can ask for its editor at any time. It outlives
    // the window: the test has to set it back.
    Orlune::ReportEditorEntry::setFactory([](QWidget *parent) -> Orlune::AbstractReportEditor * {
        auto *editor = new Orlune::ExportReportWidget(parent);
        editor->init();
        return editor;
    });
    auto window = std::make_unique<Orlune::AudioMainWindow>();
    window->show();
    return window;
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that does not start, takes over two minutes or exits with an error gives the same
    // empty text as one that prints nothing.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

namespace {

struct PlacedWord
{
    int page;
    QRectF box;
    QString text;
};

QList<PlacedWord> placedWords(const QString &pdf)
{
    QList<PlacedWord> words;
    const QString xml = runTool("pdftotext", {"-bbox", pdf, "-"});
    // Matches either the start of a page or a whole word; captures 1 to 5 are filled for words
    // alone.
    const QRegularExpression tag(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int page = 0;
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({page, QRectF(from, to), m.captured(5)});
    }
    return words;
}

} // namespace

QStringList overlappingWords(const QString &pdf)
{
    // Glyph boxes of neighbouring lines touch; half a point is no overlap a reader sees.
    constexpr double kHair = 0.5;
    const QList<PlacedWord> words = placedWords(pdf);
    QStringList overlaps;
    for (int i = 0; i < words.size(); ++i) {
        // Words are listed page by page, so the first one from another page ends the search.
        for (int j = i + 1; j < words.size() && words[j].page == words[i].page; ++j) {
            const QRectF common = words[i].box.intersected(words[j].box);
            // Both sides must exceed the limit: a common area 20 wide and 0.4 high does not count.
            if (common.width() > kHair && common.height() > kHair)
                overlaps << QString("page %1: \"%2\" over \"%3\"").arg(words[i].page).arg(words[i].text, words[j].text);
        }
    }
    return overlaps;
}

QStringList pdfWords(const QString &pdf)
{
    QStringList texts;
    for (const PlacedWord &word : placedWords(pdf))
        texts << word.text;
    return texts;
}

ExportAnswers::ExportAnswers(QString folder, QString name, int format, bool accept)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_format(format), m_accept(accept)
{
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(QApplication::activeModalWidget()); });
    m_timer.start();
}

bool ExportAnswers::waitForEnd()
{
    // A loaded machine under the sanitizers takes minutes for a report of a few pages.
    const bool ended = QTest::qWaitFor([this] { return !tips.isEmpty(); }, 600000);
    // The tip is noted before it is closed; this lets the queued accept() run.
    QTest::qWait(50);
    return ended;
}

void ExportAnswers::answer(QWidget *modal)
{
    // The timer fires again while an answered dialog is still open; without this it would be
    // counted and filled in twice.
    if (!modal || modal == m_handled)
        return;
    if (auto *cover = qobject_cast<Orlune::CoverTableDialog *>(modal)) {
        m_handled = modal;
        ++coverDialogs;
        coverSeen.clear();
        for (const Zorvik::CLineEdit *field : cover->valueFields())
            coverSeen << field->text();
        for (int i = 0; i < coverValues.size() && i < cover->valueFields().size(); ++i)
            cover->valueFields()[i]->setText(coverValues[i]);
        // Queued so that answer() returns before the dialog closes, and dropped if the dialog is
        // gone by then.
        QTimer::singleShot(0, cover, [cover] { cover->accept(); });
    } else if (auto *dialog = qobject_cast<Orlune::ExportDocumentDialog *>(modal)) {
        m_handled = modal;
        ++dialogs;
        namesSeen << dialog->pDocNameLineEdit->text();
        dialog->pFilePathLineEdit->setText(m_folder);
        dialog->pDocNameLineEdit->setText(m_name);
        // Looked up by the stored format value, so the order of the entries does not matter.
        dialog->pFormatComboBox->setCurrentIndex(dialog->pFormatComboBox->findData(m_format, Qt::UserRole));
        QTimer::singleShot(0, dialog, [dialog, accept = m_accept] { accept ? dialog->accept() : dialog->reject(); });
    } else if (auto *tip = qobject_cast<Zorvik::CModalTipDialog *>(modal)) {
        m_handled = modal;
        tips << tip->text();
        titles << tip->windowTitle();
        QTimer::singleShot(0, tip, [tip] { tip->accept(); });
    }
}

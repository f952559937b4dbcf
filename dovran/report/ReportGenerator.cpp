#include "dovran/report/ReportGenerator.h"

#include "dovran/app/DelayedProcesser.h"
#include "dovran/app/IdleProcesser.h"
#include "dovran/report/writer/DocPageSource.h"
#include "dovran/report/writer/ReportWriter.h"
#include "cplusplusx/BackgroundWorkGroup.h"
#include "cplusplusx/DropNotice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSignalBlocker>
#include <QThread>

namespace Orlune {

namespace {

// The text document's layout starts timers as it is filled and printed, which a thread that Qt did
// not start cannot keep (each start logs a warning): the build runs on a Qt thread of its own, and
// the work-group job waits for it.
bool buildOnQtThread(ReportWriter &writer)
{
    bool built = false;
    const std::unique_ptr<QThread> thread(QThread::create([&writer, &built] { built = writer.buildAndSave(); }));
    thread->start();
    thread->wait();
    return built;
}

} // namespace

ReportGenerator::ReportGenerator(QObject *parent)
    : QObject(parent)
{
    connect(this, &ReportGenerator::signalWriteToFileFinished, this, &ReportGenerator::onWriteToFileFinished);
}

// Finishing the writer serves the GUI thread's events while its jobs end, and a page step or the
// build's end queued for this object still passes its QPointer check then: with the writer and the
// pages gone from the members it finds nothing to do, and with signals blocked it tells no one
// (the owner that deletes this is going itself, and so may the pages).
ReportGenerator::~ReportGenerator()
{
    blockSignals(true);
    abandon();
}

void ReportGenerator::cancel()
{
    const QSignalBlocker quiet(this);
    abandon();
}

void ReportGenerator::abandon()
{
    ++m_exportNumber;
    m_pages.clear();
    m_currentPage = nullptr;
    m_path.clear();
    const std::unique_ptr<ReportWriter> writer = std::move(m_writer);
    if (writer)
        writer->requestStop();
    while (m_building.load())
        QThread::msleep(1);
    // The end of an abandoned build, queued, would end the next export.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    if (writer)
        writer->finishDocument(false);
}

void ReportGenerator::write(const QString &path, const QList<DocPageSource *> &pages)
{
    m_writer = std::make_unique<ReportWriter>(path);
    if (!m_writer->open()) {
        finish(false, QString());
        return;
    }
    m_writer->headerInfo = headerInfo;
    m_writer->startOdtPackage();
    m_path = QFileInfo(path).absoluteFilePath();
    m_pages = pages;
    emit signalBeginGenerateReport();
    if (m_pages.isEmpty()) {
        finish(false, QString());
        return;
    }
    startNextPage();
}

// The first remaining page gets ready, then writes itself; a null page ends the export.
void ReportGenerator::startNextPage()
{
    m_currentPage = m_pages.takeFirst();
    if (!m_currentPage) {
        finish(false, QString());
        return;
    }
    if (m_currentPage->prepare()) {
        postStep();
        return;
    }
    QPointer<ReportGenerator> self(this);
    if (!m_currentPage->prepareAsync([self] {
            if (self)
                self->postStep();
        }))
        postStep();
}

void ReportGenerator::postStep()
{
    QPointer<ReportGenerator> self(this);
    const int number = m_exportNumber;
    IdleProcesser::postFreeTimeTask(IdleProcesser::instance, [self, number] {
        if (self && self->m_exportNumber == number)
            self->step();
    });
}

void ReportGenerator::step()
{
    if (!m_writer)
        return;
    const bool ok = m_currentPage && m_currentPage->generateContent(m_writer.get());
    emit signalGeneOnePageFinished(ok);
    // A listener may have given the export up.
    if (!m_writer)
        return;
    if (m_pages.isEmpty()) {
        postBuild();
        return;
    }
    startNextPage();
}

void ReportGenerator::postBuild()
{
    if (!m_writer) {
        finish(false, QString());
        return;
    }
    ReportWriter *writer = m_writer.get();
    writer->setBuildProgress([this](int) { emit signalBuildStepFinished(); });
    m_building = true;
    // A stopping work group drops the job unrun; the destructor must not wait for it then.
    cplusplusx::BackgroundWorkGroup::instance->post(nullptr, cplusplusx::withDropNotice(
                                                                 [this, writer] {
                                                                     const bool built = buildOnQtThread(*writer);
                                                                     emit signalWriteToFileFinished(built);
                                                                     m_building = false;
                                                                 },
                                                                 [this] { m_building = false; }));
}

// A copy: finish clears the member.
void ReportGenerator::onWriteToFileFinished(bool ok) { finish(ok, m_path); }

void ReportGenerator::finish(bool ok, QString path)
{
    m_pages.clear();
    m_currentPage = nullptr;
    m_path.clear();
    bool written = false;
    // The writer's end serves events while its jobs end, and one of them may delete this: the
    // writer leaves the members first, so the destructor does not end it a second time and it
    // lives on until its end returns; after that nothing of this is touched unless it still lives.
    if (std::unique_ptr<ReportWriter> ending = std::move(m_writer)) {
        const QPointer<ReportGenerator> self(this);
        written = ending->finishDocument(ok);
        const int failedPictures = ending->failedPictureCount();
        const QString failureReason = ending->failureReason();
        ReportWriter *writer = ending.release();
        if (DelayedProcesser::instance)
            emit DelayedProcesser::instance->signalTaskComing([writer] { delete writer; });
        else
            delete writer;
        if (!self)
            return;
        m_failedPictures = failedPictures;
        m_failureReason = failureReason;
    }
    emit signalEndGenerateReport(ok && written, path);
}

} // namespace Orlune

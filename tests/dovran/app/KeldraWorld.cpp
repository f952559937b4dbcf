/*
 * Runs the built program inside a temporary folder tree and lets a test watch it through the files
 * it leaves there and its exit code. The constructor lays out the tree, and start() points the
 * child's environment into it, so the paths handed to the child and those read back here must stay
 * in step. Settings and program copies have to be in place before start(), which launches whatever
 * path m_program holds at that moment. The tree goes when the object is destroyed, so a started
 * process should have ended by then.
 */
#include "KeldraWorld.h"

#include <QFileInfo>

#include "support/TestWorld.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <csignal>

namespace apptest {

namespace {

// A file that cannot be opened gives an empty list, just as an empty one does. The newline ending
// the last line adds no entry: "a\nb\n" splits into "a", "b" and "", and the last is dropped.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString buildProgramFolder()
{
    return QString::fromStdString(keldratest::binaryDir()) + QStringLiteral("/bin/");
}

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    bool copied = true;
    while (it.hasNext()) {
        const QString source = it.next();
        // `from` carries no trailing slash, so the rest of the path keeps its own:
        // "/bin/translations/x.qm" leaves "/x.qm" to append to `to`.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The copy stands before `&&` so that one failure does not keep the remaining files from
        // being copied.
        copied = QFile::copy(source, target) && copied;
    }
    return copied;
}

} // namespace

KeldraWorld::KeldraWorld()
    : m_root(QString::fromStdString(keldratest::worldRoot()) + QStringLiteral("/keldra-XXXXXX"))
    , m_program(buildProgramFolder() + QStringLiteral("Keldra"))
{
    for (const char *folder : {"home", "config", "data", "cache", "users"})
        QDir(m_root.path()).mkpath(QString::fromUtf8(folder));
    QDir(m_root.path()).mkpath(QStringLiteral("runtime"));
    // The XDG base directory specification wants the runtime folder open to its owner alone.
    QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString KeldraWorld::keldraFolder() const
{
    return m_root.filePath(QStringLiteral("users/Public/Keldra/"));
}

QString KeldraWorld::logFile() const
{
    return keldraFolder() + QStringLiteral("log/Keldra.log");
}

QStringList KeldraWorld::logLines() const
{
    return readLines(logFile());
}

QStringList KeldraWorld::vantraceCalls() const
{
    // The same path goes to the child as KELDRA_VANTRACE_RECORD; the list is empty as long as
    // nothing has created the file.
    return readLines(m_root.filePath(QStringLiteral("vantrace.txt")));
}

QString KeldraWorld::settingsFile() const
{
    return m_root.filePath(QStringLiteral("config/Brenholt/Keldra.conf"));
}

void KeldraWorld::storeSetting(const QString &key, const QVariant &value) const
{
    // The store writes its changes out when it is destroyed, so the file is complete on return.
    QSettings store(settingsFile(), QSettings::IniFormat);
    store.setValue(key, value);
}

// Meant for one call per world: QFile::copy does not overwrite, so a second call fails on the
// files already there.
void KeldraWorld::copyProgram(const QStringList &folders)
{
    const QString folder = m_root.filePath(QStringLiteral("program/"));
    QDir().mkpath(folder);
    m_program = folder + QStringLiteral("Keldra");
    bool copied = QFile::copy(buildProgramFolder() + QStringLiteral("Keldra"), m_program);
    // The program finds its own shared libraries beside it.
    const QStringList libraries =
        QDir(buildProgramFolder()).entryList({QStringLiteral("lib*.so*")}, QDir::Files);
    for (const QString &library : libraries)
        copied = QFile::copy(buildProgramFolder() + library, folder + library) && copied;
    for (const QString &each : folders)
        copied = copyFolder(buildProgramFolder() + each, folder + each) && copied;
    // An incomplete copy is not used: the empty path leaves start() nothing to launch and makes
    // programFolder() empty.
    if (!copied)
        m_program.clear();
}

QString KeldraWorld::programFolder() const
{
    return m_program.isEmpty() ? QString() : QFileInfo(m_program).path() + QLatin1Char('/');
}

std::unique_ptr<QProcess> KeldraWorld::start(const QStringList &extraEnvironment) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("KELDRA_USERS_ROOT"), m_root.filePath(QStringLiteral("users")));
    environment.insert(QStringLiteral("KELDRA_VANTRACE_RECORD"), m_root.filePath(QStringLiteral("vantrace.txt")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("QT_PLUGIN_PATH"));
    // Applied last, so an entry can override the values above. Only the first '=' separates:
    // "A=b=c" sets A to "b=c".
    for (const QString &entry : extraEnvironment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));

    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProgram(m_program);
    process->start();
    process->waitForStarted();
    return process;
}

// Reads the whole log again at each poll and counts lines, not occurrences: a line holding the
// text twice counts once.
bool KeldraWorld::waitForLog(const QString &text, int lines, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        int found = 0;
        for (const QString &line : logLines())
            found += line.contains(text) ? 1 : 0;
        if (found >= lines)
            return true;
        QThread::msleep(20);
    }
    return false;
}

int KeldraWorld::stop(QProcess &process)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    return waitForExit(process);
}

int KeldraWorld::waitForExit(QProcess &process)
{
    // Qt also answers false here for a process already known to have finished, so a second wait on
    // it gives -1000. That value lies outside the 0 to 255 a Unix exit code can take.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return -1000;
    return process.exitCode();
}

// Creates missing parent folders and replaces the content of an existing file.
void makeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

} // namespace apptest

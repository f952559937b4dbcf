/*
 * Answers the installer's questions about a Linux system: where things go, which processes run,
 * how much space is free. The constructor settles the scope once from the effective user and, for
 * root, looks up who started sudo or pkexec; the folder getters only read that state, falling back
 * to environment variables and Qt's standard paths. The process table is built from one folder per
 * process, with small helpers that each read one file or link there. Removals go on to the
 * nofollow functions.
 */
#include "appinstaller/logic/LinuxSystemServices.h"

#include "appinstaller/logic/NoFollowFiles.h"
#include "platform/os/PublicFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace appinstaller {
namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The executable's whole path, from the exe link; empty when we may not read it.
QString exePathOf(const QString &processFolder)
{
    QString target = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
    // Linux adds this suffix to the link once the running file has been unlinked or replaced. Its
    // 10 characters are cut, so "/opt/k/app (deleted)" still compares as "/opt/k/app".
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return target;
}

// The executable's file name: from the exe link when we may read it, else the first command-line word.
QString exeNameOf(const QString &processFolder, QString target)
{
    if (target.isEmpty()) {
        QFile cmdline(processFolder + QStringLiteral("/cmdline"));
        // Arguments in cmdline are separated by NUL bytes, so the first piece is the program word.
        // An empty cmdline gives an empty name, and readProcessTable leaves such a process out.
        if (cmdline.open(QIODevice::ReadOnly))
            target = QString::fromLocal8Bit(cmdline.read(4096).split('\0').value(0));
    }
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole word.
    return target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
}

// The user behind sudo or pkexec: their id from the variable each of them sets.
uint invokingUid()
{
    for (const char *variable : {"SUDO_UID", "PKEXEC_UID"}) {
        bool ok = false;
        const uint uid = qEnvironmentVariable(variable).toUInt(&ok);
        // An unset or non-numeric variable leaves ok false. Id 0 is passed over as well, because 0
        // means "no invoking user" throughout this class.
        if (ok && uid != 0)
            return uid;
    }
    return 0;
}

// The desktop folder that xdg-user-dirs names in a user's configuration, else ~/Desktop.
QString desktopOf(const QString &home)
{
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    if (dirs.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : dirs.readAll().split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.startsWith("XDG_DESKTOP_DIR="))
                continue;
            // The key with its equals sign is 16 characters long. With the home /home/a, the value
            // "$HOME/Bureau" in quotes becomes /home/a/Bureau.
            QString value = QString::fromUtf8(trimmed.mid(16));
            value.remove(QLatin1Char('"'));
            value.replace(QStringLiteral("$HOME"), home);
            // A value that does not start with the home folder is skipped; if no line fits,
            // ~/Desktop is the answer.
            if (value.startsWith(home + QLatin1Char('/')))
                return QDir::cleanPath(value);
        }
    }
    return home + QStringLiteral("/Desktop");
}

// The parent id is the fourth field of stat; the name field before it may hold blanks and
// parentheses, so the fields are counted from the last ")".
qint64 parentOf(const QString &processFolder)
{
    QFile stat(processFolder + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.read(4096);
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    // simplified() drops the blank after the parenthesis, which would otherwise yield an empty
    // first field. From "42 (a (b) c) S 7 1" remain "S", "7", "1", so index 1 is the parent, 7.
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

} // namespace

// getpwuid returns storage that later calls may overwrite, so the values are copied at once. If
// the id has no account, all three members keep their empty state and the getters behave as if no
// user stood behind root.
LinuxSystemServices::LinuxSystemServices()
    : m_systemWide(::geteuid() == 0)
{
    const uint uid = m_systemWide ? invokingUid() : 0;
    if (const passwd *user = uid != 0 ? ::getpwuid(uid) : nullptr) {
        m_invokingUid = uid;
        m_invokingGid = user->pw_gid;
        m_invokingHome = QDir::cleanPath(QFile::decodeName(user->pw_dir));
    }
}

QString LinuxSystemServices::systemPrefix() const
{
    const QString prefix = qEnvironmentVariable("KELDRA_SETUP_PREFIX");
    return prefix.isEmpty() ? QStringLiteral("/usr/local") : QDir::cleanPath(prefix);
}

QString LinuxSystemServices::uninstallStoreDir() const
{
    if (m_systemWide)
        return systemPrefix() + QStringLiteral("/var/lib/KeldraSetup/uninstall");
    return dataHome() + QStringLiteral("/KeldraSetup/uninstall");
}

QString LinuxSystemServices::applicationsDir() const
{
    if (m_systemWide)
        return systemPrefix() + QStringLiteral("/share/applications");
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

// Under sudo or pkexec Qt's standard paths would follow root's environment, so the invoking user's
// own configuration is read instead.
QString LinuxSystemServices::desktopDir() const
{
    if (!m_invokingHome.isEmpty())
        return desktopOf(m_invokingHome);
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// A set KELDRA_USERS_ROOT takes precedence over the invoking user's home and leaves the choice to
// platform::usersRoot().
QString LinuxSystemServices::usersRoot() const
{
    if (!m_invokingHome.isEmpty() && qEnvironmentVariableIsEmpty("KELDRA_USERS_ROOT"))
        return m_invokingHome + QStringLiteral("/.local/share/");
    return platform::usersRoot();
}

QString LinuxSystemServices::settingsFolder() const
{
    if (!m_invokingHome.isEmpty())
        return m_invokingHome + QStringLiteral("/.config");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QStringList LinuxSystemServices::usualInstallParents() const
{
    if (m_systemWide)
        return {QStringLiteral("/opt")};
    return {QDir::homePath()};
}

QString LinuxSystemServices::targetPath() const
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

bool LinuxSystemServices::isAdministrator() const
{
    return m_systemWide;
}

// A process may exit while its folder is being read. The helpers then return empty values or 0 and
// the entry is dropped for want of a name, so the table is a snapshot and not an exact state.
std::vector<ProcessEntry> LinuxSystemServices::readProcessTable(const QString &procRoot, const uint *owner)
{
    std::vector<ProcessEntry> table;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        // /proc also holds folders such as "sys" and "net"; only those with a numeric name are
        // processes.
        if (!isPid)
            continue;
        const QString folder = procRoot + QLatin1Char('/') + entry;
        if (owner && QFileInfo(folder).ownerId() != *owner)
            continue;
        ProcessEntry process;
        process.pid = pid;
        process.parentPid = parentOf(folder);
        process.exePath = exePathOf(folder);
        process.exeName = exeNameOf(folder, process.exePath);
        if (!process.exeName.isEmpty())
            table.push_back(process);
    }
    return table;
}

std::vector<ProcessEntry> LinuxSystemServices::processes() const
{
    if (m_systemWide)
        return readProcessTable(QStringLiteral("/proc"));
    const uint user = ::getuid();
    return readProcessTable(QStringLiteral("/proc"), &user);
}

bool LinuxSystemServices::diskSpace(const QString &path, quint64 &total, quint64 &available) const
{
    // A relative path would be resolved against the working directory and could report the wrong
    // file system.
    if (QDir::isRelativePath(path))
        return false;
    QString existing = QDir::cleanPath(path);
    // The install folder usually does not exist yet, so the walk climbs to the nearest ancestor
    // that does: /opt/a/b with only /opt present is measured at /opt. The root ends the loop.
    while (!QFileInfo(existing).exists() && existing != QLatin1String("/"))
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo storage(existing);
    // Checked before the casts, since Qt reports -1 for an invalid volume and that would turn into
    // a huge unsigned number. On failure both output values stay untouched.
    if (!storage.isValid() || !storage.isReady())
        return false;
    total = static_cast<quint64>(storage.bytesTotal());
    available = static_cast<quint64>(storage.bytesAvailable());
    return true;
}

bool LinuxSystemServices::removeTreeBeneath(const QString &anchor, const QString &relative)
{
    return nofollow::removeTree(anchor, relative);
}

bool LinuxSystemServices::removeFileBeneath(const QString &anchor, const QString &relative)
{
    return nofollow::removeFile(anchor, relative);
}

// Gives one path, without its contents, to the invoking user, so that what root creates in their
// folders belongs to them. lchown changes a link itself and not what it points to. Without an
// invoking user there is nothing to do and the answer is true.
bool LinuxSystemServices::handOver(const QString &path)
{
    return m_invokingUid == 0
        || ::lchown(QFile::encodeName(path).constData(), m_invokingUid, m_invokingGid) == 0;
}

bool LinuxSystemServices::startDetached(const QString &program, const QStringList &arguments, const QString &folder)
{
    return QProcess::startDetached(program, arguments, folder);
}

void LinuxSystemServices::sleepMs(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace appinstaller

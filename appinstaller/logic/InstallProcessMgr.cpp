/*
 * Runs an install so that a failure before the end can be undone. The new files are unpacked into
 * a staging folder beside the target, completed there with the uninstaller, the package
 * description and the manifest, and then renamed into place; an old install is renamed aside and
 * cleared only after the uninstall entry is written. The list of written entries is passed from
 * step to step and becomes the manifest. The mode, the install folder, the created parents and the
 * free space last measured are members that the steps share.
 */
#include "appinstaller/logic/InstallProcessMgr.h"

#include "appinstaller/logic/DesktopEntry.h"
#include "appinstaller/logic/InstallFolderGuard.h"
#include "appinstaller/logic/InstallManifest.h"
#include "appinstaller/logic/NoFollowFiles.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/RegistryHelper.h"
#include "appinstaller/logic/RuntimeInstallers.h"
#include "appinstaller/logic/SystemServices.h"
#include "appinstaller/logic/SystemUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace appinstaller {
namespace {

// Both suffixes are added to the target path, so /opt/app is staged in /opt/app.setup-staging: a
// sibling that can be swapped in by renaming instead of copying.
const char *const kStagingSuffix = ".setup-staging";
const char *const kPreviousSuffix = ".setup-previous";

QString withoutTrailingSeparators(QString folder)
{
    // The suffixes above need a path without a final slash: "/opt/app/" would put the staging
    // folder inside the target. A lone "/" is kept.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// A registered folder written in double quotes loses them.
QString unquoted(const QString &location)
{
    const int first = location.indexOf(QLatin1Char('"'));
    if (first < 0)
        return location;
    const int last = location.lastIndexOf(QLatin1Char('"'));
    // Text outside the outer quotes is dropped as well. With a single quote, everything after it
    // is taken.
    return last > first ? location.mid(first + 1, last - first - 1) : location.mid(first + 1);
}

// The folders of the path that do not exist yet, outermost first.
QStringList missingFolders(const QString &path)
{
    QStringList missing;
    // With only /opt present, /opt/a/b gives /opt/a and /opt/a/b. The test for "/" ends the climb,
    // since the root is its own parent.
    for (QString folder = path; !QFileInfo::exists(folder) && folder != QLatin1String("/");
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    return missing;
}

QString megabytes(quint64 bytes)
{
    // Rounds up, so a small need does not read as 0: 1 byte gives 1, and 1048577 bytes give 2.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

bool isEmptyFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // Hidden and system entries count as content, so a folder with nothing but a dot file is not
    // empty. A link to an empty folder and a missing folder both give false.
    return info.isDir() && !info.isSymLink()
        && QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

// Why a folder is refused, as the person reads it.
QString problemText(InstallLocationProblem problem)
{
    // A free function has no tr() of its own, so it names the translation context of the class.
    const char *const context = "appinstaller::InstallProcessMgr";
    switch (problem) {
    case InstallLocationProblem::None:
        break;
    case InstallLocationProblem::NotAbsolute:
        return QCoreApplication::translate(context, "InstallFolderIsNotAbsolute");
    case InstallLocationProblem::TopLevel:
        return QCoreApplication::translate(context, "InstallFolderIsTopLevel");
    case InstallLocationProblem::SystemFolder:
        return QCoreApplication::translate(context, "InstallFolderIsSystemFolder");
    case InstallLocationProblem::HoldsUserFolders:
        return QCoreApplication::translate(context, "InstallFolderHoldsUserFolders");
    case InstallLocationProblem::Link:
        return QCoreApplication::translate(context, "InstallFolderIsLink");
    }
    return QString();
}

} // namespace

InstallProcessMgr::InstallProcessMgr(const PackageConfig &config, SystemServices &services, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_services(services)
{
}

// Both limits apply to each archive separately, not to the install as a whole; the byte limit is
// lowered further to the free space.
void InstallProcessMgr::setExtractionCaps(quint64 bytes, int entries)
{
    m_byteCap = bytes;
    m_entryCap = entries;
}

QStringList InstallProcessMgr::userOutputFolders()
{
    return {QStringLiteral("ExportedReport"),    QStringLiteral("ExportedPics"),       QStringLiteral("ExportedTempMatrix"),
            QStringLiteral("SaveAs"),            QStringLiteral("TextRemarkTemplate"), QStringLiteral("Logos")};
}

QStringList InstallProcessMgr::programOwnEntries()
{
    return {QStringLiteral("log"), QStringLiteral("Cache"), QStringLiteral("temp"), QStringLiteral("UserRecord.ini")};
}

QStringList InstallProcessMgr::qtLibraryNames()
{
    return {QStringLiteral("Qt5Xml.dll"),       QStringLiteral("Qt5Widgets.dll"), QStringLiteral("Qt5Svg.dll"),
            QStringLiteral("Qt5PrintSupport.dll"), QStringLiteral("Qt5Gui.dll"),  QStringLiteral("Qt5Core.dll"),
            QStringLiteral("Qt5WinExtras.dll"), QStringLiteral("Qt5Multimedia.dll"), QStringLiteral("Qt5Network.dll")};
}

void InstallProcessMgr::step(int percent, const char *id)
{
    // An upgrade shows one text for all its steps, and only the percentage moves. The id arrives
    // as an untranslated key and is looked up here.
    emit signalProcess(percent, m_mode == Upgrade ? tr("InTheUpgrade096N7IFH") : tr(id));
}

// Only records and reports the failure; undoing what was done and leaving install() is up to the
// caller.
void InstallProcessMgr::fail(const QString &text)
{
    m_installSucceeded = false;
    emit signalError(text);
}

void InstallProcessMgr::runInstall()
{
    m_installDir = m_config.getInstallDir();
    install();
}

void InstallProcessMgr::install()
{
    // The flag stays false on each early return and turns true in the last statement only.
    m_installSucceeded = false;
    RegistryHelper registry(m_services, m_config.getGuid());
    const QString target = withoutTrailingSeparators(m_installDir);
    const InstallLocationProblem problem = installLocationProblem(target, m_services);
    if (!m_config.isUsable() || problem != InstallLocationProblem::None) {
        fail(tr("TheInstallFolderIsNotAllowed")
                 .arg(target, m_config.isUsable() ? problemText(problem) : tr("ThePackageDescriptionIsUnusable")));
        return;
    }
    const bool replacesInstalled = m_mode == Upgrade || m_mode == Maintain;
    if (replacesInstalled) {
        // An upgrade or repair replaces the folder, so the target must be the very folder that the
        // uninstall entry names and must look like an install of this product.
        const QString registered = withoutTrailingSeparators(unquoted(registry.readInstallLocation()));
        if (registered != target || !isVerifiedInstallFolder(target, m_config.getProgramName(), m_services)) {
            fail(tr("TheInstalledFolderCannotBeVerified").arg(registered));
            return;
        }
    } else if (QFileInfo::exists(target) && !isEmptyFolder(target)
               && !isVerifiedInstallFolder(target, m_config.getProgramName(), m_services)) {
        // Without an install to replace, a target is accepted when it is missing, empty or a
        // verified install left without an uninstall entry.
        fail(tr("TheInstallFolderIsNotEmpty").arg(target));
        return;
    }

    // These steps only report progress; the uninstall entry is written after the swap.
    step(0, QT_TR_NOOP("WritingTheRegistryQAbhbSHtLc"));
    step(25, QT_TR_NOOP("WriteRegistryCompletyybNhJYd"));
    step(25, QT_TR_NOOP("InstallingComponentsqpVUotjv"));
    const QString staging = target + QLatin1String(kStagingSuffix);
    // Both names are checked before anything is created, so this return has nothing to clean up.
    if (!isClaimable(staging) || !isClaimable(target + QLatin1String(kPreviousSuffix)))
        return;
    // This has to be recorded before mkpath(), as afterwards no parent is missing and
    // dropStaging() would not know which ones to take away.
    m_createdFolders = missingFolders(QFileInfo(target).absolutePath());
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !m_services.removeTree(staging)
        || !nofollow::makeFolder(staging)) {
        // The reason is fetched first because the calls in dropStaging() can overwrite errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        dropStaging(staging);
        fail(tr("CannotWriteTheInstallFolder").arg(target, reason));
        return;
    }
    QStringList written;
    if (!extractComponents(staging, written)) {
        dropStaging(staging);
        return;
    }
    step(50, QT_TR_NOOP("InstallingComponentsqpVUotjv"));
    step(50, QT_TR_NOOP("InstallingComponentsqpVUotjv"));
    installVcRuntimes(is64BitSystem());
    step(75, QT_TR_NOOP("InstallingComponentsqpVUotjv"));
    if (!extractUninstaller(staging, written)) {
        dropStaging(staging);
        return;
    }
    step(75, QT_TR_NOOP("CreateAMenulzLNyDH"));
    // This comes before the manifest is written, so that the list does not name files that are no
    // longer there.
    removeStandardFolder(staging, written);
    // The description adds itself to the list, so it has to be in place before the list is saved.
    if (!keepPackageDescription(staging, written) || !InstallManifest::write(staging, written)) {
        dropStaging(staging);
        fail(tr("CannotWriteTheInstallFolder").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    // Old shortcuts go before the new one is made: when the product kept its name, both use the
    // same menu folder, and the other order would delete the new entry.
    if (m_mode == Upgrade)
        removeOldShortcuts(registry);
    // The entry already points to the final folder, while the icon is looked for in staging, where
    // the files still are.
    if (!createStartMenuShortcut(target, QFileInfo(DesktopEntry::iconFile(staging)).isFile())) {
        dropStaging(staging);
        fail(tr("CannotCreateTheMenuEntry"));
        return;
    }
    QString previous;
    if (!swapIntoPlace(staging, target, previous)) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        dropStaging(staging);
        fail(tr("CannotWriteTheInstallFolder").arg(target, reason));
        return;
    }
    // Written after the swap, so the entry names a folder that is already in place. On failure
    // rollBack() moves the new files back to the staging name, where dropStaging() deletes them.
    if (!writeRegistry(registry, target)) {
        rollBack(staging, target, previous);
        dropStaging(staging);
        fail(tr("CannotWriteTheUninstallEntry"));
        return;
    }
    // From here there is no way back: rollBack() needs the previous folder, and this call clears
    // it.
    finishSwap(target, previous);
    emit signalProcess(100, (m_mode == Upgrade ? tr("InTheUpgrade096N7IFH") : tr("CreateAMenulzLNyDH")) + tr("End"));
    m_installSucceeded = true;
}

// The staging and previous folders sit beside the target, maybe in a folder that others may write
// into: anything found there that is not a real folder of ours is refused, never entered.
bool InstallProcessMgr::isClaimable(const QString &path)
{
    if (nofollow::claimOf(path) != nofollow::Claim::Foreign)
        return true;
    fail(tr("SomethingIsInTheWay").arg(path));
    return false;
}

// What the file system that will hold the folder has free; the archives may unpack to no more.
quint64 InstallProcessMgr::freeBytes(const QString &folder)
{
    quint64 total = 0;
    quint64 available = 0;
    // The value is kept in a member because reportExtraction() compares against it later. When the
    // disk cannot be queried, the default cap stands in for the free space.
    m_freeBytes = m_services.diskSpace(folder, total, available) ? available : ArchiveExtractor::kDefaultByteCap;
    return m_freeBytes;
}

// The uninstaller reads the description that this install was made from, whatever its archive held.
bool InstallProcessMgr::keepPackageDescription(const QString &staging, QStringList &written)
{
    const QString relative = QString::fromLatin1(kUninstallFolder) + QLatin1Char('/') + kAppConfigFileName;
    const QString copy = staging + QLatin1Char('/') + relative;
    // QFile::copy() does not overwrite, so a description that came with the uninstaller archive
    // has to be removed first. It may be in the list already, hence the test before appending.
    if (!m_services.removeFile(copy)
        || !QFile::copy(m_services.targetPath() + QString::fromLatin1(kAppConfigFileName), copy))
        return false;
    if (!written.contains(relative))
        written.append(relative);
    return true;
}

ArchiveExtractor::Result InstallProcessMgr::extractWithRetries(const QString &archive, const QString &target)
{
    ArchiveExtractor::Result result;
    for (int attempt = 0; attempt < kExtractAttempts; ++attempt) {
        result = ArchiveExtractor::extract(archive, target, std::min(m_byteCap, freeBytes(target)), m_entryCap);
        switch (result.status) {
        // Only this status is retried. It is returned before an entry is unpacked, so a new
        // attempt does not run into files of the one before; after the last attempt it goes back
        // to the caller.
        case ArchiveExtractor::Status::CannotOpen:
            m_services.sleepMs(kAttemptDelayMs);
            break;
        default:
            return result; // done, or nothing that waiting could change (a damaged archive stays damaged)
        }
    }
    return result;
}

bool InstallProcessMgr::reportExtraction(const QString &archive, const ArchiveExtractor::Result &result)
{
    switch (result.status) {
    case ArchiveExtractor::Status::Ok:
        return true;
    case ArchiveExtractor::Status::Missing:
        fail(tr("ThePackageIsIncomplete").arg(archive));
        break;
    case ArchiveExtractor::Status::UnsafeEntry:
        fail(tr("UnsafeArchiveEntry").arg(result.entry));
        break;
    case ArchiveExtractor::Status::Duplicate:
        fail(tr("DuplicateArchiveEntry").arg(result.entry));
        break;
    case ArchiveExtractor::Status::TooLarge:
        // Tells a full disk from an oversized archive: 3 GB declared with 2 GB free is a lack of
        // space. Too many entries are refused before the sizes are summed, so declaredBytes is
        // still 0 and the other text is shown.
        if (result.declaredBytes > m_freeBytes)
            fail(tr("NotEnoughDiskSpace").arg(megabytes(result.declaredBytes), megabytes(m_freeBytes)));
        else
            fail(tr("TheArchiveIsTooLarge"));
        break;
    case ArchiveExtractor::Status::WriteFailed:
        fail(tr("CannotWriteTheInstallFolder").arg(withoutTrailingSeparators(m_installDir), result.reason));
        break;
    case ArchiveExtractor::Status::CannotOpen:
        fail(tr("TheFileIsOccupiedPlewzRQHCXc"));
        break;
    // Takes in both a corrupt archive and one without files.
    default:
        fail(tr("ThePackageFileIsDamaged").arg(archive));
    }
    return false;
}

bool InstallProcessMgr::extractComponents(const QString &staging, QStringList &written)
{
    for (const ComponentInfo &component : m_config.getComponents()) {
        const QString archive = packageFile(m_services.targetPath(), component.filePath);
        // All components share one staging folder, so a file that two archives contain ends the
        // install as a duplicate.
        const ArchiveExtractor::Result result = extractWithRetries(archive, staging);
        if (!reportExtraction(archive, result))
            return false;
        written += result.files;
    }
    return true;
}

bool InstallProcessMgr::extractUninstaller(const QString &staging, QStringList &written)
{
    const QString folder = QString::fromLatin1(kUninstallFolder);
    // extract() does not create its target folder, so it is made here.
    if (!QDir().mkpath(staging + QLatin1Char('/') + folder)) {
        fail(tr("CannotWriteTheInstallFolder")
                 .arg(withoutTrailingSeparators(m_installDir), QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    const QString archive = packageFile(m_services.targetPath(), QString::fromLatin1(kUninstallArchive));
    const ArchiveExtractor::Result result = extractWithRetries(archive, staging + QLatin1Char('/') + folder);
    if (!reportExtraction(archive, result))
        return false;
    // The names are relative to the uninstaller's folder, while the manifest counts from the
    // install folder, so each gets the folder in front.
    for (const QString &file : result.files)
        written.append(folder + QLatin1Char('/') + file);
    return true;
}

void InstallProcessMgr::removeStandardFolder(const QString &staging, QStringList &written)
{
    m_services.removeTree(staging + QStringLiteral("/Standard"));
    // The slash in the prefix takes in the folder entry "Standard/" itself but spares a name such
    // as "StandardFonts/a".
    written.erase(std::remove_if(written.begin(), written.end(),
                                 [](const QString &entry) { return entry.startsWith(QLatin1String("Standard/")); }),
                  written.end());
}

void InstallProcessMgr::removeOldShortcuts(const RegistryHelper &registry)
{
    for (const QString &name : {QString::fromUtf8(kOlderEditionName), registry.readDisplayName()}) {
        // The name becomes part of a path that removeTree() deletes with all its content, so other
        // names are skipped before any path is built.
        if (!isPlainFileName(name))
            continue;
        const QString link = m_services.desktopDir() + QLatin1Char('/') + name + QStringLiteral(".desktop");
        // A desktop file of the same name may be someone else's, so it goes only when it carries
        // this product's GUID.
        if (DesktopEntry::belongsTo(link, m_config.getGuid()))
            m_services.removeFile(link);
        m_services.removeTree(m_services.applicationsDir() + QLatin1Char('/') + name);
    }
}

bool InstallProcessMgr::createStartMenuShortcut(const QString &target, bool withIcon)
{
    // The folder has the same name in every language, which lets dropStaging() find it; only the
    // entry inside is named by the language.
    const QString folder = m_services.applicationsDir() + QLatin1Char('/') + m_config.getSoftwareName();
    const QString name = QLocale().language() == QLocale::Chinese ? PackageConfig::getBuiltInName()
                                                                    : m_config.getSoftwareName();
    return QDir().mkpath(folder)
        && DesktopEntry::write(folder + QLatin1Char('/') + name + QStringLiteral(".desktop"), name,
                               target + QLatin1Char('/') + m_config.getProgramName(), target,
                               withIcon ? DesktopEntry::iconFile(target) : QString(), m_config.getGuid());
}

bool InstallProcessMgr::writeRegistry(RegistryHelper &registry, const QString &target)
{
    // The chain stops at the first value that cannot be written, and the false result makes
    // install() put the folders back.
    return registry.writeDisplayVersion(m_config.getVersion()) && registry.writeInstallLocation(target)
        && registry.writeProductGuid() && registry.writeDisplayName(m_config.getSoftwareName())
        && registry.writePublisher(m_config.getCompanyName())
        && registry.writeUninstallString(target + QLatin1Char('/') + QString::fromLatin1(kUninstallFolder)
                                         + QLatin1Char('/') + kUninstallerProgram);
}

bool InstallProcessMgr::swapIntoPlace(const QString &staging, const QString &target, QString &previous)
{
    previous.clear();
    // An empty target is simply removed and previous stays empty; any other existing target is
    // moved aside, and previous then says where it went.
    if (isEmptyFolder(target)) {
        QDir().rmdir(target);
    } else if (QFileInfo::exists(target)) {
        previous = target + QLatin1String(kPreviousSuffix);
        // The old name must be free for the rename, so what an earlier run left there is removed
        // first.
        if (!m_services.removeTree(previous) || !QDir().rename(target, previous)) {
            previous.clear();
            return false;
        }
    } else {
        QDir().mkpath(QFileInfo(target).absolutePath());
    }
    if (QDir().rename(staging, target))
        return true;
    // The new folder could not be moved in, so the old one returns to its place. Clearing previous
    // afterwards tells the caller that nothing is set aside.
    if (!previous.isEmpty())
        QDir().rename(previous, target);
    previous.clear();
    return false;
}

void InstallProcessMgr::rollBack(const QString &staging, const QString &target, const QString &previous)
{
    // The new folder has to leave the target name before the old one can take it again.
    QDir().rename(target, staging);
    if (!previous.isEmpty())
        QDir().rename(previous, target);
}

// A failed install leaves nothing behind: the staging folder, the parents it made, a new menu entry.
void InstallProcessMgr::dropStaging(const QString &staging)
{
    m_services.removeTree(staging);
    // Goes from the innermost folder outwards, as rmdir() removes empty folders only; a parent
    // that has gained other content stays.
    for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder)
        QDir().rmdir(*folder);
    // In the other modes the menu folder may belong to the install that is still there, so it is
    // left alone.
    if (m_mode == Fresh)
        m_services.removeTree(m_services.applicationsDir() + QLatin1Char('/') + m_config.getSoftwareName());
}

// The old install's own files go; whatever the user added to the folder moves into the new one.
void InstallProcessMgr::finishSwap(const QString &target, const QString &previous)
{
    if (previous.isEmpty())
        return;
    // Has to run before the leftovers are collected: once the listed files are gone, what remains
    // is not the old install's own and is worth keeping.
    InstallManifest::removeListed(previous, m_services);
    QDirIterator leftovers(previous, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
    while (leftovers.hasNext()) {
        const QString from = leftovers.next();
        // The part after the old root is carried over: /opt/app.setup-previous/notes/a.txt moves
        // to /opt/app/notes/a.txt.
        const QString to = target + from.mid(previous.size());
        // A file of the new install wins over a leftover with the same path; the leftover then
        // stays in the previous folder, which rmdir() does not remove while it holds something.
        if (!QFileInfo::exists(to) && QDir().mkpath(QFileInfo(to).absolutePath()))
            QDir().rename(from, to);
    }
    QDirIterator folders(previous, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList empty;
    // The iterator reports a folder before those inside it, so prepending puts children ahead of
    // their parents, the order in which rmdir() can succeed.
    while (folders.hasNext())
        empty.prepend(folders.next());
    for (const QString &folder : empty)
        QDir().rmdir(folder);
    QDir().rmdir(previous);
}

} // namespace appinstaller

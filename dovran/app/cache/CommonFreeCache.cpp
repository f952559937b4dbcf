/*
 * Keeps byte blocks under numeric ids in memory; when a new one does not fit, the oldest move to
 * numbered files or, with a disk limit of 0, are dropped. getResource lends a block out and leaves
 * an empty entry under its id, and replace puts bytes back. Between calls an id is in memory or on
 * disk, not both, and stands once in that store's order queue. Files are deleted through the job
 * route. Only the ledger is locked, so the rest must stay on one thread.
 */
#include "dovran/app/cache/CommonFreeCache.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace Orlune {

// Every write of a block file bumps its id's generation before the file is opened; a queued
// deletion removes the file only if no write happened since it was queued. So a deletion that
// reaches the idle thread late never removes a newer file of the same id.
struct CommonFreeCache::FileLedger
{
    std::mutex lock;
    std::unordered_map<quint32, quint64> generation;
};

namespace {

// The qint32 id ahead of the bytes: a block of 100 bytes makes a file of 104.
constexpr qint64 kHeaderSize = 4;

void eraseFirst(std::deque<quint32> &order, quint32 id)
{
    const auto it = std::find(order.begin(), order.end(), id);
    if (it != order.end())
        order.erase(it);
}

} // namespace

CommonFreeCache::CommonFreeCache(quint32 memoryLimit, quint32 diskLimit)
    : m_memoryLimit(memoryLimit)
    , m_diskLimit(diskLimit)
    , m_ledger(std::make_shared<FileLedger>())
{
}

CommonFreeCache::~CommonFreeCache()
{
    m_memory.clear();
    m_disk.clear();
    m_memoryOrder.clear();
    m_diskOrder.clear();
    m_diskTotal = 0;
    m_idCounter = 0;
    if (m_folder.isEmpty())
        return;
    // Only the block files a cache writes: whatever else lies in the folder is not ours to delete.
    const QRegularExpression blockFile(QStringLiteral("^\\d+\\.dat$"));
    const QDir folder(m_folder);
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (blockFile.match(entry.fileName()).hasMatch())
            QFile::remove(entry.absoluteFilePath());
    }
}

// Until this runs the folder is empty and writeToDisk refuses. Free space is read at once because
// writes check it before the first timer tick.
void CommonFreeCache::startFreeSpaceWatch(const QString &cacheFolder)
{
    m_folder = cacheFolder;
    m_storage.setPath(cacheFolder);
    refreshFreeBytes();
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = startTimer(kFreeSpaceRefreshMs, Qt::VeryCoarseTimer);
}

void CommonFreeCache::setFileJobRoute(FileJobRoute route) { m_fileJobRoute = std::move(route); }

// Ids start at 1. 0 means refused: the block is over the memory limit or the ids are used up, and
// the caller keeps its bytes. On success the caller's block is left empty.
quint32 CommonFreeCache::insert(Block &block)
{
    const quint64 size = block.size();
    if (size > m_memoryLimit || m_idCounter == std::numeric_limits<quint32>::max())
        return 0;
    if (!fitsInMemory(size)) {
        warnNoRoom(Insert, size);
        makeRoom(size);
    }
    const quint32 id = ++m_idCounter;
    m_memory[id] = std::move(block);
    block.clear();
    m_memoryOrder.push_back(id);
    return id;
}

// The id is removed first, so its old bytes do not count against the new ones, and comes back as
// the newest. An oversized block also costs the id its old entry.
bool CommonFreeCache::replace(quint32 id, Block &block)
{
    const quint64 size = block.size();
    if (size > m_memoryLimit) {
        remove(id);
        return false;
    }
    if (!remove(id))
        return false;
    if (!fitsInMemory(size)) {
        warnNoRoom(Replace, size);
        makeRoom(size);
    }
    m_memory[id] = std::move(block);
    block.clear();
    m_memoryOrder.push_back(id);
    return true;
}

bool CommonFreeCache::getResource(quint32 id, Block &block)
{
    const auto held = m_memory.find(id);
    if (held != m_memory.end()) {
        // The swap avoids a copy but stores whatever the caller's block held, so pass an empty
        // one. A second call before replace then finds an empty entry and returns false.
        held->second.swap(block);
        return !block.empty();
    }
    if (m_disk.find(id) == m_disk.end())
        return false;

    QFile file(blockFilePath(id));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "open file failed";
        return false;
    }
    // A file cut short (shorter than its header, or than the block it was written with) holds no
    // usable block.
    const qint64 size = file.size() - kHeaderSize;
    bool complete = size >= 0 && quint64(size) == m_disk[id];
    if (complete) {
        QDataStream stream(&file);
        qint32 storedId = 0;
        stream >> storedId;
        block.resize(size_t(size));
        complete = stream.status() == QDataStream::Ok
            && (size == 0 || file.read(block.data(), size) == size);
    }
    file.close();
    if (!complete) {
        qWarning() << "read file failed";
        block.clear();
        removeDiskBlock(id);
        return false;
    }
    if (quint64(size) > m_memoryLimit) {
        block.clear();
        removeDiskBlock(id);
        return false;
    }
    if (!fitsInMemory(quint64(size))) {
        warnNoRoom(GetResource, quint64(size));
        makeRoom(quint64(size));
    }
    m_memory[id] = Block();
    m_memoryOrder.push_back(id);
    // makeRoom may already have pushed this id's file out to fit another block; the call then just
    // returns false, as the bytes were read before.
    removeDiskBlock(id);
    return !block.empty();
}

bool CommonFreeCache::remove(quint32 id)
{
    if (id == 0)
        return false;
    const auto held = m_memory.find(id);
    if (held != m_memory.end()) {
        m_memory.erase(held);
        eraseFirst(m_memoryOrder, id);
        return true;
    }
    return removeDiskBlock(id);
}

bool CommonFreeCache::contains(quint32 id) const
{
    return m_memory.count(id) != 0 || m_disk.count(id) != 0;
}

void CommonFreeCache::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        refreshFreeBytes();
    else
        QObject::timerEvent(event);
}

qint64 CommonFreeCache::readAvailableBytes()
{
    m_storage.refresh();
    return m_storage.bytesAvailable();
}

bool CommonFreeCache::fitsInMemory(quint64 size) const
{
    quint64 held = 0;
    for (const auto &entry : m_memory)
        held += entry.second.size();
    return held + size <= m_memoryLimit;
}

void CommonFreeCache::warnNoRoom(Operation operation, quint64 size)
{
    if (m_warnedThisRound & operation)
        return;
    m_warnedThisRound |= operation;
    const char *tag = operation == Insert    ? "call insert++++++++"
                      : operation == Replace ? "call replace++++++++"
                                             : "call getResource++++++++";
    qWarning() << tag << "id queue:" << m_memoryOrder.size() << "data size:" << size
               << "limit size" << m_memoryLimit;
}

// With a memory limit of 100 and blocks of 60 and 40 held, a size of 30 evicts the 60 if it is
// older, since 40 + 30 fits. With a disk limit of 0, as the pixmap cache has, the evicted id is
// gone too, even while its bytes are lent out.
void CommonFreeCache::makeRoom(quint64 size)
{
    while (!fitsInMemory(size) && !m_memoryOrder.empty()) {
        const quint32 id = m_memoryOrder.front();
        m_memoryOrder.pop_front();
        const auto held = m_memory.find(id);
        if (held == m_memory.end())
            continue;
        const quint64 blockSize = held->second.size();
        if (m_diskLimit > 0 && blockSize < m_diskLimit && !writeToDisk(id, held->second)) {
            // The block stays in memory and stays the oldest, so that a later call tries again.
            m_memoryOrder.push_front(id);
            return;
        }
        m_memory.erase(held);
    }
}

bool CommonFreeCache::writeToDisk(quint32 id, const Block &block)
{
    const quint64 size = block.size();
    if (size > m_diskLimit || m_folder.isEmpty())
        return false;
    while (!(m_freeBytes > qint64(size) && m_diskTotal + size <= m_diskLimit)) {
        if (m_diskOrder.empty())
            return false;
        // The id is passed by value, so erasing the queue's front is harmless; each pass shortens
        // the queue, which ends the loop.
        removeDiskBlock(m_diskOrder.front());
    }

    {
        // A deletion job either finishes before this bump or sees the new number: queued with
        // generation 1, it finds 2 and leaves the file alone.
        std::lock_guard<std::mutex> guard(m_ledger->lock);
        ++m_ledger->generation[id];
    }
    QFile file(blockFilePath(id));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream stream(&file);
    stream << qint32(id);
    // The flush brings a full disk to light here, while makeRoom still holds the bytes in memory.
    const bool written = stream.status() == QDataStream::Ok
        && (size == 0 || file.write(block.data(), qint64(size)) == qint64(size)) && file.flush();
    if (!written) {
        file.remove();
        return false;
    }
    file.close();
    m_freeBytes -= qint64(size);
    m_diskTotal += size;
    m_disk[id] = size;
    m_diskOrder.push_back(id);
    return true;
}

bool CommonFreeCache::removeDiskBlock(quint32 id)
{
    const auto stored = m_disk.find(id);
    if (stored == m_disk.end())
        return false;
    quint64 generation = 0;
    {
        // This scope must close before the job runs: without a route it runs in this very call and
        // takes the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(m_ledger->lock);
        generation = m_ledger->generation[id];
    }
    // Captures copies and a share of the ledger, not this, so a queued job can outlive the cache.
    FileJob job = [ledger = m_ledger, path = blockFilePath(id), id, generation] {
        std::lock_guard<std::mutex> guard(ledger->lock);
        if (ledger->generation[id] == generation && QFile::exists(path))
            QFile::remove(path);
    };
    if (m_fileJobRoute)
        m_fileJobRoute(std::move(job));
    else
        job();
    m_diskTotal -= stored->second;
    m_disk.erase(stored);
    eraseFirst(m_diskOrder, id);
    return true;
}

QString CommonFreeCache::blockFilePath(quint32 id) const
{
    // The folder must end in a slash, as none is added. Names hold only the id, so two caches that
    // both write need separate folders.
    return m_folder + QString::number(id) + QStringLiteral(".dat");
}

void CommonFreeCache::refreshFreeBytes() { m_freeBytes = readAvailableBytes(); }

} // namespace Orlune

#pragma once

#include <QObject>
#include <QStorageInfo>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Orlune {

// Byte blocks kept under numeric ids within a memory budget. When a new block would exceed the
// budget, the oldest blocks leave memory in insertion order (a replace counts as new, a read does
// not). With a disk budget they are spilled into "<id>.dat" files of the cache folder (the id as
// a big-endian 32-bit integer, then the bytes) and read back on demand; without one they are
// dropped. Ids run 1, 2, 3 ... and are never reused; 0 is never an id.
//
// All operations and the free-space timer run on the thread that owns the object (the GUI
// thread). Only the deletion of spilled files runs elsewhere, through the file-job route.
class CommonFreeCache : public QObject
{
    Q_OBJECT
public:
    using Block = std::vector<char>;
    using FileJob = std::function<void()>;
    using FileJobRoute = std::function<void(FileJob)>;

    // Budgets of the application's two instances.
    static constexpr quint32 kDiskBackedMemoryLimit = 0x8000000; // 128 MiB
    static constexpr quint32 kDiskBackedDiskLimit = 0x7FF00000;  // 2047 MiB
    static constexpr quint32 kPixmapMemoryLimit = 0x1000000;     // 16 MiB
    static constexpr int kFreeSpaceRefreshMs = 5120;

    // Limits in bytes; a disk limit of 0 means no disk tier.
    CommonFreeCache(quint32 memoryLimit, quint32 diskLimit);
    // Forgets every block and deletes every block file ("<digits>.dat") of the cache folder, also
    // those of the other cache sharing it; nothing else there.
    ~CommonFreeCache() override;

    // Makes cacheFolder (ending in "/") the folder of the block files, reads the free bytes of its
    // volume and refreshes them every kFreeSpaceRefreshMs (very coarse timer). Until this is
    // called nothing can be spilled.
    void startFreeSpaceWatch(const QString &cacheFolder);
    // Where file deletions run (the idle thread in the application). Unset: they run at once.
    void setFileJobRoute(FileJobRoute route);

    // Takes the caller's bytes (leaving the vector empty) and answers the new id, or 0 when the
    // block is larger than the memory limit.
    quint32 insert(Block &block);
    // Stores the caller's bytes under a held id as its newest block. False, storing nothing, when
    // the id is not held; false, dropping the old block, when the new one exceeds the memory limit.
    bool replace(quint32 id, Block &block);
    // Exchanges the held block with the caller's (empty) vector and answers whether the caller now
    // has bytes. The id stays held with an empty block until the caller gives the bytes back with
    // replace; a second read before that answers false.
    bool getResource(quint32 id, Block &block);
    bool remove(quint32 id);
    bool contains(quint32 id) const;

    // Each operation logs its no-room warning once a round: a batch that fills the cache block by
    // block told the same thing once per block. A round starts with the cache and with each call
    // (the batch report starts one per batch).
    void startWarningRound() { m_warnedThisRound = 0; }

    // Available bytes of the cache folder's volume as last read, less what was spilled since.
    qint64 freeBytes() const { return m_freeBytes; }
    quint32 memoryLimit() const { return m_memoryLimit; }
    quint32 diskLimit() const { return m_diskLimit; }

protected:
    void timerEvent(QTimerEvent *event) override;
    // The volume's available bytes now.
    virtual qint64 readAvailableBytes();

private:
    struct FileLedger;

    bool fitsInMemory(quint64 size) const;
    enum Operation : unsigned { Insert = 1, Replace = 2, GetResource = 4 };
    void warnNoRoom(Operation operation, quint64 size);
    void makeRoom(quint64 size);
    bool writeToDisk(quint32 id, const Block &block);
    bool removeDiskBlock(quint32 id);
    QString blockFilePath(quint32 id) const;
    void refreshFreeBytes();

    std::map<quint32, Block> m_memory;
    std::map<quint32, quint64> m_disk;
    std::deque<quint32> m_memoryOrder;
    std::deque<quint32> m_diskOrder;
    quint64 m_diskTotal = 0;
    quint32 m_idCounter = 0;
    const quint32 m_memoryLimit;
    const quint32 m_diskLimit;
    QStorageInfo m_storage;
    qint64 m_freeBytes = 0;
    QString m_folder;
    int m_timerId = 0;
    FileJobRoute m_fileJobRoute;
    unsigned m_warnedThisRound = 0;
    std::shared_ptr<FileLedger> m_ledger;
};

} // namespace Orlune

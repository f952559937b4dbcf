#pragma once

#include <QFile>
#include <QString>
#include <functional>
#include <memory>

namespace Orlune {

// The file a report is written into: a temporary file in the target's folder that replaces the
// target only on commit, so a failed export never leaves a half-written file in place of a good
// one. GUI thread, except that the writer's jobs write through file() while the export runs.
class ReportOutputFile
{
public:
    using FileFactory = std::function<std::unique_ptr<QFile>(const QString &temporaryPath)>;

    // factory: opens a file other than a plain QFile on the temporary path; empty for QFile.
    ReportOutputFile(const QString &targetPath, FileFactory factory);
    // Removes the temporary file unless it was committed.
    ~ReportOutputFile();

    // Creates a fresh temporary file ".<target name>.<random>.part" beside the target, write-only,
    // after removing the ones of the same target that killed exports left.
    bool open();
    QFile &file() { return *m_file; }
    QString targetPath() const { return m_targetPath; }
    QString temporaryPath() const { return m_temporaryPath; }

    // Closes the file; false when a write or the final flush failed.
    bool close();
    // Renames the temporary file over the target (atomic on one volume). False, with the
    // temporary file removed, when the file is empty or the rename fails.
    bool commit();
    // Removes the temporary file.
    void discard();
    // Why the document could not be written, in the system's words (for a full disk "No space
    // left on device"): the reason of a failed open, write, flush or rename; else, while the
    // temporary file is still there, the refusal of a further write into it, for writers that
    // keep their own errors (the PDF printer). Empty when nothing says why.
    QString failureReason();

private:
    QString m_targetPath;
    QString m_temporaryPath;
    FileFactory m_factory;
    std::unique_ptr<QFile> m_file;
    bool m_writeFailed = false;
    QString m_failureReason;
    bool m_committed = false;
};

} // namespace Orlune

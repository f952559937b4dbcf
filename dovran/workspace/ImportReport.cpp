#include "dovran/workspace/ImportReport.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace Orlune {

namespace {

struct ReasonText
{
    PictureLoadFailure failure;
    const char *text;
};

const ReasonText reasonTexts[] = {
    {PictureLoadFailure::NotRegularFile, QT_TRANSLATE_NOOP("Orlune::ImportReport", "ImportSkippedNotAFile")},
    {PictureLoadFailure::CannotOpen, QT_TRANSLATE_NOOP("Orlune::ImportReport", "ImportSkippedCannotOpen")},
    {PictureLoadFailure::NotAcousticPicture, QT_TRANSLATE_NOOP("Orlune::ImportReport", "ImportSkippedNotAPicture")},
    {PictureLoadFailure::TooLarge, QT_TRANSLATE_NOOP("Orlune::ImportReport", "ImportSkippedTooLarge")},
    {PictureLoadFailure::Damaged, QT_TRANSLATE_NOOP("Orlune::ImportReport", "ImportSkippedDamaged")},
    {PictureLoadFailure::CannotRead, QT_TRANSLATE_NOOP("Orlune::ImportReport", "ImportSkippedCannotRead")},
    {PictureLoadFailure::CannotImage, QT_TRANSLATE_NOOP("Orlune::ImportReport", "ImportSkippedCannotImage")},
    {PictureLoadFailure::UnreadableName, QT_TRANSLATE_NOOP("Orlune::ImportReport", "ImportSkippedUnreadableName")},
};

} // namespace

QString ImportReport::skippedText(const PictureImportTask::Skipped &skipped)
{
    return skipped.isEmpty() ? QString() : tr("ImportSkippedCount").arg(skipped.size());
}

QStringList ImportReport::skippedLines(const PictureImportTask::Skipped &skipped)
{
    QStringList lines;
    for (const auto &entry : skipped) {
        const auto reason = std::find_if(std::begin(reasonTexts), std::end(reasonTexts),
                                         [&](const ReasonText &r) { return r.failure == entry.second; });
        const QString why = reason != std::end(reasonTexts) ? tr(reason->text) : QString();
        lines << tr("ImportSkippedGroup").arg(QFileInfo(entry.first).fileName(), why);
    }
    return lines;
}

void ImportReport::log(const PictureImportTask::Skipped &skipped)
{
    for (const auto &entry : skipped)
        qWarning("[FAIL] import skipped %s: %s", qUtf8Printable(entry.first), pictureLoadFailureText(entry.second));
}

QString ImportReport::cancelledText() { return tr("ImportCancelled"); }

} // namespace Orlune

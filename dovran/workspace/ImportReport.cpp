#include "dovran/workspace/ImportReport.h"

#include <QFileInfo>
#include <QStringList>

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
};

} // namespace

QString ImportReport::skippedText(const PictureImportTask::Skipped &skipped)
{
    QStringList groups;
    for (const ReasonText &reason : reasonTexts) {
        QStringList names;
        int more = 0;
        for (const auto &entry : skipped) {
            if (entry.second != reason.failure)
                continue;
            if (names.size() < namesShown)
                names << QFileInfo(entry.first).fileName();
            else
                ++more;
        }
        if (names.isEmpty())
            continue;
        QString group = names.join(QStringLiteral(", "));
        if (more > 0)
            group += QLatin1Char(' ') + tr("ImportSkippedAndMore").arg(more);
        groups << tr("ImportSkippedGroup").arg(group, tr(reason.text));
    }
    return groups.isEmpty() ? QString() : tr("ImportSkippedFiles").arg(groups.join(QStringLiteral("; ")));
}

void ImportReport::log(const PictureImportTask::Skipped &skipped)
{
    for (const auto &entry : skipped)
        qWarning("[FAIL] import skipped %s: %s", qUtf8Printable(entry.first), pictureLoadFailureText(entry.second));
}

QString ImportReport::cancelledText() { return tr("ImportCancelled"); }

} // namespace Orlune

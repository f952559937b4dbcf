/*
 * Keeps one begin and end pair shared by all callers; the list is empty until
 * setDefaultPlaceholderText runs.
 */
#include "platform/zorvik/RangeDateTimeEdit.h"

namespace Zorvik {
namespace {
QStringList g_placeholders;
}

void RangeDateTimeEdit::setDefaultPlaceholderText(const QString &begin, const QString &end)
{
    g_placeholders = QStringList{begin, end};
}

QStringList RangeDateTimeEdit::defaultPlaceholderTexts()
{
    return g_placeholders;
}

} // namespace Zorvik

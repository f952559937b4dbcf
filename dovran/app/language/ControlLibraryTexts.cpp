/*
 * Looks up fixed message ids in the installed translators and passes the finished strings to
 * static setters of the control library's dialog and calendar classes. The ids stand in tables or
 * inline, marked with QT_TRANSLATE_NOOP, which lets lupdate collect them but translates nothing;
 * the lookup happens when handFixedTextsToControlLibrary runs, through translated and
 * translatedAll. The translators therefore have to be installed before that call, and strings
 * already handed over do not follow a later change of translators, so the call has to be repeated
 * then.
 */
#include "dovran/app/language/ControlLibraryTexts.h"

#include "platform/zorvik/CBaseDialog.h"
#include "platform/zorvik/CBeginEndCalendarWidget.h"
#include "platform/zorvik/CCalendarTimeWidget.h"
#include "platform/zorvik/CCalendarWidget.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CMonthTimeEditPopup.h"
#include "platform/zorvik/RangeDateTimeEdit.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <cstddef>

namespace Orlune {

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP marks. Qt finds a text by context and id
// together, so a difference would leave the ids untranslated. The marks repeat the literal because
// lupdate reads the source text and cannot follow a constant.
constexpr const char *kContext = "Orlune::TServer";

// Confirm, undo, close, succeeded, error, caution, information.
const char *const kTipDialogTexts[] = {
    QT_TRANSLATE_NOOP("Orlune::TServer", "Confirm"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "UndoMerge"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Close"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Succeeded"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "ErrorAWHJRPNI"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Caution"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Information"),
};

// Calendar order, January at index 0: the names go over as a plain list, so the position alone
// tells which month a text belongs to.
const char *const kMonthTexts[] = {
    QT_TRANSLATE_NOOP("Orlune::TServer", "Jan"), QT_TRANSLATE_NOOP("Orlune::TServer", "Feb"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Mar"), QT_TRANSLATE_NOOP("Orlune::TServer", "Apr"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "May"), QT_TRANSLATE_NOOP("Orlune::TServer", "Jun"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Jul"), QT_TRANSLATE_NOOP("Orlune::TServer", "Aug"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Sep"), QT_TRANSLATE_NOOP("Orlune::TServer", "Oct"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Nov"), QT_TRANSLATE_NOOP("Orlune::TServer", "Dec"),
};

// "Close" is also an id of the dialog table; context and id are the same there, so one translation
// serves both places.
const char *const kTitleBarTexts[] = {
    QT_TRANSLATE_NOOP("Orlune::TServer", "Close"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Minimize"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Maximize"),
    QT_TRANSLATE_NOOP("Orlune::TServer", "Restore"),
};

QString translated(const char *id)
{
    // Without a matching translation Qt returns the id itself, so a missing entry shows up on
    // screen as, for example, "UndoMerge".
    return QCoreApplication::translate(kContext, id);
}

// N is deduced from the array, so the list has exactly the table's length and order; adding or
// moving a table entry changes what the library receives.
template <std::size_t N>
QStringList translatedAll(const char *const (&ids)[N])
{
    QStringList texts;
    for (const char *id : ids)
        texts << translated(id);
    return texts;
}

} // namespace

void handFixedTextsToControlLibrary(int language)
{
    Zorvik::CModalTipDialog::setConstStrings(translatedAll(kTipDialogTexts));
    Zorvik::RangeDateTimeEdit::setDefaultPlaceholderText(translated(QT_TRANSLATE_NOOP("Orlune::TServer", "All")),
                                                         translated(QT_TRANSLATE_NOOP("Orlune::TServer", "All")));
    Zorvik::CCalendarTimeWidget::setButtonText(translated(QT_TRANSLATE_NOOP("Orlune::TServer", "Confirm")),
                                               translated(QT_TRANSLATE_NOOP("Orlune::TServer", "Today")),
                                               translated(QT_TRANSLATE_NOOP("Orlune::TServer", "ThisWeek")));
    Zorvik::CBeginEndCalendarWidget::setTitleText(translated(QT_TRANSLATE_NOOP("Orlune::TServer", "StartTime")),
                                                  translated(QT_TRANSLATE_NOOP("Orlune::TServer", "EndTime")));
    Zorvik::CBeginEndCalendarWidget::setErrorText(
        translated(QT_TRANSLATE_NOOP("Orlune::TServer", "CurrentTimeInvalidbeymBcDyFi")),
        translated(QT_TRANSLATE_NOOP("Orlune::TServer", "EndTimeShallNotBeEarEUqSOeEc")));
    // Simplified and traditional Chinese share one language number, so both scripts take the first
    // branch.
    Zorvik::CCalendarWidget::setYearFormat(
        language == QLocale::Chinese ? translated(QT_TRANSLATE_NOOP("Orlune::TServer", "Year")) : QString());
    Zorvik::CMonthTimeEditPopup::setMonthFormat(translatedAll(kMonthTexts));
    Zorvik::CBaseDialog::setToolTipStrings(translatedAll(kTitleBarTexts));
}

} // namespace Orlune

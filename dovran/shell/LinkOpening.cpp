/*
 * Hands a link to the desktop; when Qt reports failure, logs the link and shows a modal error
 * whose text is made only then.
 */
#include "dovran/shell/LinkOpening.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QDesktopServices>
#include <QUrl>

namespace Orlune {

bool openLinkOrTell(const QUrl &link, const std::function<QString()> &whenNoProgram, QWidget *parent)
{
    if (QDesktopServices::openUrl(link))
        return true;
    qWarning("[FAIL] no program opened %s", qUtf8Printable(link.toDisplayString()));
    Zorvik::CModalTipDialog::ShowMessageError(whenNoProgram(), Zorvik::ModalTipMedium, parent);
    return false;
}

} // namespace Orlune

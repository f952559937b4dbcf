/*
 * Polls every ten milliseconds for an active, visible modal tip dialog, so the dialog is answered
 * from inside its own event loop while the code that opened it is still blocked.
 */
#include "appinstaller/ModalAnswerer.h"

#include "appinstaller/IdTranslator.h"

#include "platform/zorvik/CModalTipDialog.h"

#include <QApplication>

namespace installertest {

ModalAnswerer::ModalAnswerer(bool confirmDialogs)
    : confirm(confirmDialogs)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(10);
}

void ModalAnswerer::poll()
{
    auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    // The text is read before the answer closes the dialog.
    texts.append(IdTranslator::idOf(dialog->text()));
    if (confirm)
        dialog->accept();
    else
        dialog->reject();
}

} // namespace installertest

/*
 * Runs a dialog modally, or lets an installed function supply the result without an event loop.
 */
#include "platform/zorvik/CDialog.h"

namespace Zorvik {
namespace {
CDialog::ModalAnswer g_modalAnswer;
}

CDialog::CDialog(QWidget *parent)
    : QDialog(parent)
{
}

int CDialog::exec()
{
    if (!g_modalAnswer)
        return QDialog::exec();
    // Clears the code left by an earlier run.
    setResult(QDialog::Rejected);
    show();
    const int code = g_modalAnswer(this);
    hide();
    // The returned code replaces any result set by buttons the function clicked.
    setResult(code);
    return code;
}

void CDialog::setModalAnswer(ModalAnswer answer)
{
    g_modalAnswer = std::move(answer);
}

bool CDialog::hasModalAnswer()
{
    return static_cast<bool>(g_modalAnswer);
}

} // namespace Zorvik

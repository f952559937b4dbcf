#pragma once

#include "platform/zorvik/CModalTipDialog.h"

#include <QDialog>
#include <QStringList>
#include <functional>

namespace annotationtest {

// Answers every modal dialog of the control library at once and records what it said as
// "title|text". The answer may depend on the dialog (the default rejects all).
class ModalRecorder
{
public:
    explicit ModalRecorder(int answer = QDialog::Rejected)
        : ModalRecorder([answer](QDialog *) { return answer; })
    {
    }
    explicit ModalRecorder(std::function<int(QDialog *)> answer)
    {
        Zorvik::CDialog::setModalAnswer([this, answer](QDialog *dialog) {
            auto *tip = qobject_cast<Zorvik::CModalTipDialog *>(dialog);
            texts << (tip ? tip->title() + "|" + tip->text() : QString(dialog->metaObject()->className()));
            return answer(dialog);
        });
    }
    ~ModalRecorder() { Zorvik::CDialog::setModalAnswer(nullptr); }
    ModalRecorder(const ModalRecorder &) = delete;
    ModalRecorder &operator=(const ModalRecorder &) = delete;

    QStringList texts;
};

} // namespace annotationtest

#pragma once

#include <QDialog>
#include <functional>

namespace Zorvik {

// Base of the library's dialogs. exec() is modal as usual, unless a test has installed a modal
// answer: then the dialog is shown without a nested loop, the answer is asked for the result
// (it may click buttons or read the dialog), and the dialog is hidden again.
class CDialog : public QDialog
{
    Q_OBJECT
public:
    using ModalAnswer = std::function<int(QDialog *)>;

    explicit CDialog(QWidget *parent = nullptr);

    int exec() override;

    static void setModalAnswer(ModalAnswer answer);
    static bool hasModalAnswer();
};

} // namespace Zorvik

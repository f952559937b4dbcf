#pragma once

#include <QFileDialog>
#include <QFrame>

class QLineEdit;
class QPushButton;

namespace Zorvik {

// A path field: a line edit the user may type into and a button that opens the chooser. In
// directory mode the chooser picks folders.
class CPathFrame : public QFrame
{
    Q_OBJECT
public:
    explicit CPathFrame(QWidget *parent = nullptr);

    void SetFileMode(QFileDialog::FileMode mode) { m_mode = mode; }
    void SetDirectory(const QString &path);
    // The path the field holds, typed or chosen.
    QString GetDirectory() const;
    QLineEdit *GetPathSelEdit() const { return m_edit; }
    QPushButton *GetChooseButton() const { return m_choose; }

private:
    void onChoose();

    QLineEdit *m_edit;
    QPushButton *m_choose;
    QFileDialog::FileMode m_mode = QFileDialog::AnyFile;
};

} // namespace Zorvik

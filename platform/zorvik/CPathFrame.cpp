/*
 * Joins a line edit and a chooser button, with the edit's text as the only store of the path. The
 * chooser starts from that text and writes its result back there. Nothing here checks that a typed
 * path exists.
 */
#include "platform/zorvik/CPathFrame.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Zorvik {

CPathFrame::CPathFrame(QWidget *parent)
    : QFrame(parent)
    , m_edit(new QLineEdit(this))
    , m_choose(new QPushButton(QStringLiteral("..."), this))
{
    m_edit->setObjectName(QStringLiteral("m_pPathEdit"));
    m_choose->setObjectName(QStringLiteral("m_pChooseButton"));
    m_choose->setFixedWidth(32);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_edit);
    layout->addWidget(m_choose);
    connect(m_choose, &QPushButton::clicked, this, &CPathFrame::onChoose);
}

void CPathFrame::SetDirectory(const QString &path)
{
    m_edit->setText(path);
}

QString CPathFrame::GetDirectory() const
{
    return m_edit->text();
}

void CPathFrame::onChoose()
{
    // Any mode other than Directory opens the chooser for one existing file.
    const QString chosen = m_mode == QFileDialog::Directory
        ? QFileDialog::getExistingDirectory(this, QString(), GetDirectory())
        : QFileDialog::getOpenFileName(this, QString(), GetDirectory());
    // A cancelled chooser returns an empty string, and the path then stays as it was.
    if (!chosen.isEmpty())
        m_edit->setText(chosen);
}

} // namespace Zorvik

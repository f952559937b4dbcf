#pragma once

#include <QMenu>

namespace Zorvik {

// Menu whose item texts are elided to the menu width less the elision offset.
class CMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CMenu(QWidget *parent = nullptr) : QMenu(parent) {}
    explicit CMenu(const QString &title, QWidget *parent = nullptr) : QMenu(title, parent) {}

    void setElidedOffset(int offset) { m_elidedOffset = offset; }
    int elidedOffset() const { return m_elidedOffset; }

private:
    int m_elidedOffset = 0;
};

// Menu whose items are checkable.
class CCheckMenu : public CMenu
{
    Q_OBJECT
public:
    explicit CCheckMenu(QWidget *parent = nullptr) : CMenu(parent) {}
    explicit CCheckMenu(const QString &title, QWidget *parent = nullptr) : CMenu(title, parent) {}

protected:
    void actionEvent(QActionEvent *event) override;
};

} // namespace Zorvik

/*
 * Lays out one content widget as a page and builds its six menus from static tables on demand. The
 * first lookup of a menu or an action runs buildMenus, which fills both maps and then emits
 * signalMenusBuilt; later lookups only read the maps. The maps are keyed by the type name of the
 * menu's enumeration, and the actions also by value.
 */
#include "dovran/mainframe/TabWindow.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "platform/zorvik/CMenu.h"

#include <QAction>
#include <QLocale>
#include <QVBoxLayout>

namespace Orlune {

struct TabWindowPrivate
{
    QVBoxLayout *layout = nullptr;
    QWidget *centralWidget = nullptr;
};

TabWindow::TabWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , d(std::make_unique<TabWindowPrivate>())
{
    setAttribute(Qt::WA_StyledBackground);
    d->layout = new QVBoxLayout(this);
    d->layout->setObjectName(QStringLiteral("TabWindowVLayout"));
    d->layout->setSpacing(0);
    d->layout->setContentsMargins(0, 0, 0, 0);

    const InternationalSetting international;
    m_nextLanguageChinese = international.newLanguage() == QLocale::Chinese;
    m_runningLanguageChinese = international.oldLanguage() == QLocale::Chinese;
}

// The menus have no Qt parent (they pop up on their own), so the page that made them frees them.
TabWindow::~TabWindow()
{
    // The actions are children of their menus and are deleted with them, so m_actions needs no
    // freeing of its own.
    for (const auto &entry : m_menus)
        delete entry.second;
}

// About 130 hidden actions that no start shows: made when first asked for, not with the page.
void TabWindow::buildMenus() const
{
    if (m_menusBuilt)
        return;
    // Set before building, because createMenu looks up its menu through findMenu, which calls back
    // here; otherwise the calls would recurse without end. It also lets receivers of the signal
    // below use the finders.
    m_menusBuilt = true;
    auto *self = const_cast<TabWindow *>(this);
    self->createMenu<FileMenu>();
    self->createMenu<MeasurementMenu>();
    self->createMenu<DisplayMenu>();
    self->createMenu<ViewMenu>();
    self->createMenu<ConfigMenu>();
    self->createMenu<HelpMenu>();
    emit self->signalMenusBuilt();
}

QMenu *TabWindow::findMenu(const QByteArray &key) const
{
    buildMenus();
    const auto it = m_menus.find(key);
    return it == m_menus.end() ? nullptr : it->second;
}

QAction *TabWindow::findAction(const QByteArray &key, int value) const
{
    buildMenus();
    const auto menu = m_actions.find(key);
    if (menu == m_actions.end())
        return nullptr;
    const auto action = menu->second.find(value);
    return action == menu->second.end() ? nullptr : action->second;
}

QAction *TabWindow::addMenuAction(const QByteArray &key, const MenuTable &table, int value)
{
    QMenu *menu = findMenu(key);
    // Values count from 1: with a lastValue of 4, value 4 reads entries[3], while 0 and 5 are
    // refused.
    if (!menu || value < 1 || value > table.lastValue)
        return nullptr;
    const MenuEntry &entry = table.entries[value - 1];

    QAction *action = nullptr;
    if (!entry.chineseOnly || m_nextLanguageChinese) {
        const char *textId = entry.textId;
        if (entry.chineseTextId && m_runningLanguageChinese)
            textId = entry.chineseTextId;
        const QString text = tr(textId);
        action = menu->addAction(text);
        // The check menu makes what it is given checkable; these entries are commands, which a
        // check mark after their first use would misread as a setting that is on.
        action->setCheckable(false);
        action->setToolTip(text);
        if (entry.shortcut != QKeySequence::UnknownKey)
            action->setShortcut(QKeySequence(entry.shortcut));
        if (entry.objectName)
            action->setObjectName(QString::fromLatin1(entry.objectName));
    }
    // An entry that was not made is registered as null, so findAction returns null for it just as
    // for an unknown value.
    m_actions[key][value] = action;
    return action;
}

void TabWindow::createMenu(const QByteArray &key, const MenuTable &table)
{
    // During the first build this finds nothing and a menu is created. On a later call, clear
    // deletes the menu's own actions, so pointers fetched earlier become invalid; the loop below
    // registers the new ones, hidden again and without their connections.
    if (QMenu *menu = findMenu(key)) {
        menu->clear();
    } else {
        auto *created = new Zorvik::CCheckMenu;
        created->setElidedOffset(146);
        m_menus[key] = created;
    }
    for (int value = 1; value <= table.lastValue; ++value) {
        if (QAction *action = addMenuAction(key, table, value))
            action->setVisible(false);
    }
}

void TabWindow::setCentralWidget(QWidget *widget)
{
    // A second widget is ignored and stays with its caller; the first becomes a child of the page
    // through the layout.
    if (!widget || d->centralWidget)
        return;
    d->centralWidget = widget;
    d->layout->insertWidget(0, widget);
}

QWidget *TabWindow::centralWidget() const
{
    return d->centralWidget;
}

void TabWindow::onShowDockWidgetAreaTip(bool show)
{
    Q_UNUSED(show)
}

void TabWindow::onResetDockerWidget()
{
}

} // namespace Orlune

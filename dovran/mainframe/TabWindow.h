#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QWidget>
#include <map>
#include <memory>
#include <typeinfo>

class QAction;
class QMenu;

namespace Orlune {

struct TabWindowPrivate;

// The page of one tab of the main window: it holds the tab's content as its central widget and
// owns the tab's six action menus. Every action is registered under its menu's enumeration and
// its value, created hidden and connected to nothing; the main window finds the ones it uses,
// shows and connects them. The menus are built the first time one of them or an action is asked
// for (signalMenusBuilt), with the languages as they were when the page was made.
class TabWindow : public QWidget
{
    Q_OBJECT
public:
    enum class FileMenu : int {
        NewMaterialSet = 1, ImportMaterial, ImportIntoLibrary, ImportIntoFodder, AddToWorkingSet, Cut,
        CutAllMaterials, Copy, CopyAllMaterials, Paste, CopyPath, OpenFolder, Analyse, AnalyseAllMaterials,
        Refresh, Save, SaveAs, ExportPicture, ExportTemperature, SaveAll, DeleteMaterial, DeleteAllMaterials,
        DeleteMaterialCompletely, DeleteMaterialSet, Rename, Close, CloseAll, Entry28, ResetTag, QuitClient
    };
    enum class MeasurementMenu : int {
        Entry1 = 1, Entry2, DeleteRules, ClearRules, EditRuleColor, GlobalRuleProperty, Entry7,
        TemperatureMeasurement, TemperatureMeasurementAll, DeleteTemperatureDifference,
        EditTemperatureDifference
    };
    enum class DisplayMenu : int {
        PseudoColorPattern = 1, TemperatureRange, ImageAreaEnhancement, DisplayMode, ImagingAlgorithm,
        SeniorEditor, ApplyImageSettings, ReversePseudoColor
    };
    enum class ViewMenu : int { FullScreen = 1, RestoreDefaultLayout, ExpandAll, FoldAll };
    enum class ConfigMenu : int { Language = 1, Units, LossCalculation };
    enum class HelpMenu : int { Feedback = 1, About, UserManual };

    explicit TabWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~TabWindow() override;

    // The registered menu of the enumeration, or null.
    template <class Menu> QMenu *findMenu() const { return findMenu(typeKey<Menu>()); }
    // The registered action, or null when the menu or the value was never registered (or was
    // registered without an action).
    template <class Menu> QAction *findAction(Menu value) const
    {
        return findAction(typeKey<Menu>(), static_cast<int>(value));
    }
    // Creates the value's action in its menu and registers it; null where the entry is not made.
    template <class Menu> QAction *addMenuAction(Menu value)
    {
        return addMenuAction(typeKey<Menu>(), menuTable(Menu{}), static_cast<int>(value));
    }
    // Creates the menu, or clears a registered one, and fills it with all its actions, hidden.
    template <class Menu> void createMenu() { createMenu(typeKey<Menu>(), menuTable(Menu{})); }

    // Places the widget in the page; only the first non-null widget is taken.
    void setCentralWidget(QWidget *widget);
    QWidget *centralWidget() const;

signals:
    // The six menus were just built; actions found from here on are the built ones.
    void signalMenusBuilt();

public slots:
    // Meant for a dock host, which no page has: both return at once.
    void onShowDockWidgetAreaTip(bool show);
    void onResetDockerWidget();

private:
    struct MenuEntry
    {
        const char *textId;
        QKeySequence::StandardKey shortcut;
        const char *objectName;
        // Made only when the interface language chosen for the next start is Chinese.
        bool chineseOnly;
        // Replaces textId when the running interface language is Chinese.
        const char *chineseTextId;
    };
    struct MenuTable
    {
        int lastValue;
        const MenuEntry *entries; // entries[value - 1]
    };

    template <class Menu> static QByteArray typeKey() { return QByteArray(typeid(Menu).name()); }
    static const MenuTable &menuTable(FileMenu);
    static const MenuTable &menuTable(MeasurementMenu);
    static const MenuTable &menuTable(DisplayMenu);
    static const MenuTable &menuTable(ViewMenu);
    static const MenuTable &menuTable(ConfigMenu);
    static const MenuTable &menuTable(HelpMenu);

    // The menus are a cache of the tables, hence built from the const finders.
    void buildMenus() const;
    QMenu *findMenu(const QByteArray &key) const;
    QAction *findAction(const QByteArray &key, int value) const;
    QAction *addMenuAction(const QByteArray &key, const MenuTable &table, int value);
    void createMenu(const QByteArray &key, const MenuTable &table);

    std::unique_ptr<TabWindowPrivate> d;
    bool m_nextLanguageChinese = false;
    bool m_runningLanguageChinese = false;
    mutable bool m_menusBuilt = false;
    mutable std::map<QByteArray, QMenu *> m_menus;
    mutable std::map<QByteArray, std::map<int, QAction *>> m_actions;
};

} // namespace Orlune

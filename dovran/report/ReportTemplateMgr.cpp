/*
 * Lists the template folder once at construction and builds three things from it: a hash of
 * template objects by name, a model of rows with covers, and a menu of checkable actions. The name
 * in templateNameRole links a row to its template, while the display text links it to its menu
 * action. Later row insertions and removals reach the menu through two slots, and a triggered
 * action is turned back into its row and announced by signal. If the folder cannot be listed, the
 * template model and the menu stay null.
 */
#include "dovran/report/ReportTemplateMgr.h"

#include "dovran/base/PngPixmap.h"
#include "dovran/base/settings/AccessibilitySetting.h"
#include "dovran/report/writer/ReportResources.h"
#include "dovran/report/ReportTemplate.h"
#include "platform/zorvik/CMenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QStandardItemModel>
#include <cstddef>

namespace Orlune {

namespace {

const QSize kFixedItemSize(56, 94);

QIcon coverIcon(ReportTemplate &reportTemplate)
{
    std::vector<char> bytes;
    if (!reportTemplate.readCover(bytes))
        return QIcon();
    return QIcon(QPixmap::fromImage(readPagePng(bytes.data(), bytes.size())));
}

} // namespace

ReportTemplateMgr::ReportTemplateMgr(QObject *parent, const QString &templateFolder)
    : QObject(parent)
{
    ensureReportResources();
    loadTemplates(templateFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/template/") : templateFolder);
    buildSwitchMenu();
    if (m_templateModel) {
        // Connected after the first load, so the rows of loadTemplates do not reach these slots;
        // buildSwitchMenu has already made their actions. rowsAboutToBeRemoved is used because the
        // slot must still read the item's name and text.
        connect(m_templateModel, &QStandardItemModel::rowsAboutToBeRemoved, this, &ReportTemplateMgr::onContentModelItemChanged);
        connect(m_templateModel, &QStandardItemModel::rowsInserted, this, &ReportTemplateMgr::onTemplateItemInserted);
    }
}

ReportTemplateMgr::~ReportTemplateMgr()
{
    saveTemplateSelection();
    // The menu was created without a parent, so it is deleted by hand. actions() returns a copy of
    // the list, which lets the loop delete actions although each one leaves the menu as it goes.
    // The models are children of this object and go with it.
    if (m_switchMenu) {
        for (QAction *action : m_switchMenu->actions())
            delete action;
        m_switchMenu->clear();
        delete m_switchMenu;
    }
    qDeleteAll(m_templates);
}

namespace {

// A table row: the key to compare and the source text, which is marked for translation but kept
// untranslated, so that each lookup translates it into the language then in force.
struct KeyText
{
    const char *key;
    const char *text;
};

// The translation (context Orlune::ReportTemplateMgr) of the text the table gives the key, else
// otherwise.
template <std::size_t N>
QString translatedText(const QString &key, const KeyText (&table)[N], const QString &otherwise)
{
    for (const KeyText &each : table) {
        if (key == QLatin1String(each.key))
            return QCoreApplication::translate("Orlune::ReportTemplateMgr", each.text);
    }
    return otherwise;
}

} // namespace

QString ReportTemplateMgr::contentModeText(const QString &key)
{
    static const KeyText kTexts[] = {
        {"DoubleRadioAndCommon", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "DoubleHeatMapDoubleVUtrCbjiW")},
        {"DoubleRadiometric", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "DoubleHeatMapEEbuMMxPb")},
        {"Electricity", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "ElectricPowerRKyMpUJjlJ")},
        {"LargeCommon", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "LargePicturecommonIUkaEqJeLq")},
        {"LargeRadiometric", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "BigPictureheatMapDVMLyFiJjg")},
        {"WithBackground", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "SingleHeatMapDualVisVcKWbWoM")},
        {"TemperatureDiff", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "TemperatureDifference")},
        {"Default", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "Default")},
        {"None", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "None")},
    };
    return translatedText(key, kTexts, key);
}

QString ReportTemplateMgr::templateTitle(const QString &name)
{
    static const KeyText kTitles[] = {
        {"cover", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "CoverPageTemplate")},
        {"pd", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "PartialDischargePageTemplate")},
        {"ldsum", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "LeakSummaryPageTemplate")},
        {"ld", QT_TRANSLATE_NOOP("Orlune::ReportTemplateMgr", "LeakPageTemplate")},
    };
    // Titles come first, then the content-mode texts, then the name itself: "ld" gives the
    // translation of LeakPageTemplate, "Electricity" misses kTitles and gets its text from
    // contentModeText, "abc" stays "abc".
    return translatedText(name, kTitles, contentModeText(name));
}

ReportTemplate *ReportTemplateMgr::templateByName(const QString &name) const
{
    return name.isEmpty() ? nullptr : m_templates.value(name, nullptr);
}

void ReportTemplateMgr::buildFixedModel()
{
    m_fixedTemplateModel = new QStandardItemModel(this);
    const struct
    {
        QString text;
        const char *icon;
    } rows[] = {
        {tr("Default"), ":/Editor/Default/Images/Default/coverDefault.png"},
        {tr("None"), ":/Editor/Default/Images/Default/coverNone.png"},
    };
    for (const auto &row : rows) {
        auto *item = new QStandardItem(QIcon(QString::fromLatin1(row.icon)), row.text);
        item->setToolTip(row.text);
        item->setEditable(false);
        item->setSizeHint(kFixedItemSize);
        m_fixedTemplateModel->appendRow(item);
    }
}

void ReportTemplateMgr::loadTemplates(const QString &folder)
{
    buildFixedModel();
    const QStringList names = QDir(folder).entryList(QDir::AllEntries, QDir::Name | QDir::IgnoreCase);
    // An existing folder, even an empty one, lists "." and "..", so no names at all means that it
    // could not be listed. The return then leaves m_templateModel null and m_selectionRead false,
    // and no choice is written back at the end.
    if (names.isEmpty())
        return;
    m_templateModel = new QStandardItemModel(this);
    for (const QString &name : names) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (name.endsWith(QLatin1String("png"), Qt::CaseInsensitive))
            continue;
        // The suffix test is case-sensitive, as in ReportTemplateV2: "a.art" is taken, "a.ART" is
        // not.
        if (name.endsWith(QLatin1String(".art")))
            addTemplate(QDir(folder).filePath(name));
    }
    m_selection = AccessibilitySetting().reportTemplate();
    m_selectionRead = true;
}

void ReportTemplateMgr::addTemplate(const QString &path)
{
    ReportTemplate *reportTemplate = ReportTemplate::create(path);
    if (!reportTemplate)
        return;
    auto *item = new QStandardItem();
    item->setEditable(true);
    item->setIcon(coverIcon(*reportTemplate));
    const QString name = QString::fromStdString(reportTemplate->name());
    QString text = name;
    // For version 10 the name is a key: the row shows its contentModeText and cannot be edited,
    // while templateNameRole keeps the raw key for lookups in m_templates.
    if (reportTemplate->version() == 10) {
        item->setEditable(false);
        text = contentModeText(name);
    }
    item->setText(text);
    item->setData(name, templateNameRole);
    m_templateModel->appendRow(item);
    // The hash owns the templates. A second file with the same name replaces the first object,
    // which is deleted here before insert overwrites its pointer.
    delete m_templates.value(name, nullptr);
    m_templates.insert(name, reportTemplate);
}

void ReportTemplateMgr::buildSwitchMenu()
{
    if (!m_templateModel)
        return;
    m_switchMenu = new Zorvik::CCheckMenu(tr("ReplaceTheTemplateSaRgKRqzxR"));
    m_switchMenu->setObjectName(QStringLiteral("SwitchTemplate"));
    m_switchMenu->menuAction()->setData(1);
    m_switchGroup = new QActionGroup(m_switchMenu);
    for (int row = 0; row < m_templateModel->rowCount(); ++row) {
        const QStandardItem *item = m_templateModel->item(row);
        // With the group as parent the action joins it at once; the group is exclusive by default,
        // so checking one template unchecks the other.
        QAction *action = new QAction(item->icon(), item->text(), m_switchGroup);
        action->setCheckable(true);
        action->setData(item->text());
        m_switchMenu->addAction(action);
    }
    connect(m_switchGroup, &QActionGroup::triggered, this, &ReportTemplateMgr::onTemplateActionTriggered);
}

void ReportTemplateMgr::onTemplateActionTriggered(QAction *pAction)
{
    if (!pAction || !m_templateModel)
        return;
    // The action's data is the display text, matched exactly against column 0. With equal texts
    // the first row is announced; with no match nothing is emitted.
    const QList<QStandardItem *> items = m_templateModel->findItems(pAction->data().toString(), Qt::MatchExactly, 0);
    if (!items.isEmpty())
        emit signalReportTemplateSelected(items.first());
}

void ReportTemplateMgr::onTemplateItemInserted(const QModelIndex &parent, int first, int)
{
    const QModelIndex index = m_templateModel->index(first, 0, parent);
    if (!index.isValid() || !m_switchGroup)
        return;
    const QStandardItem *item = m_templateModel->itemFromIndex(index);
    // A row inserted without a text gets no action, so the text must be set before the item joins
    // the model.
    if (!item || item->text().isEmpty())
        return;
    QAction *action = m_switchGroup->addAction(item->icon(), item->text());
    action->setToolTip(item->text());
    action->setData(item->text());
    action->setCheckable(true);
    m_switchMenu->addAction(action);
}

void ReportTemplateMgr::onContentModelItemChanged(const QModelIndex &parent, int first, int)
{
    const QModelIndex index = m_templateModel->index(first, 0, parent);
    const QStandardItem *item = index.isValid() ? m_templateModel->itemFromIndex(index) : nullptr;
    if (!item)
        return;
    const QString name = item->data(templateNameRole).toString();
    // Pointers that templateByName gave out for this name end here. take also removes the hash
    // entry, so qDeleteAll in the destructor does not free the template a second time.
    if (m_templates.contains(name))
        delete m_templates.take(name);
    if (!m_switchMenu)
        return;
    for (QAction *action : m_switchMenu->actions()) {
        if (action->data().toString() == item->text()) {
            // The action only leaves the menu; it stays a child of m_switchGroup and is deleted
            // with it.
            m_switchMenu->removeAction(action);
            break;
        }
    }
}

// Only a choice that was read is written back, so a manager without templates never replaces
// the user's choice with an empty one.
void ReportTemplateMgr::saveTemplateSelection()
{
    if (m_selectionRead)
        AccessibilitySetting().setReportTemplate(m_selection);
}

} // namespace Orlune

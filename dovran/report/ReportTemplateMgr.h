#pragma once

#include "dovran/base/types/ReportTemplateInfo.h"

#include <QHash>
#include <QModelIndex>
#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QStandardItem;
class QStandardItemModel;

namespace Zorvik {
class CCheckMenu;
}

namespace Orlune {

class ReportTemplate;

// The report templates that ship with the workstation ("<application folder>/template/*.art"):
// one template object per file, kept by name, a model of them with their covers, and the menu that
// switches a page's template. It carries the stored template choice ("accessibility" /
// "reportTemplate") from its start to its end. GUI thread only.
class ReportTemplateMgr : public QObject
{
    Q_OBJECT
public:
    static constexpr int templateNameRole = Qt::UserRole + 1000;

    // templateFolder: the folder to list (ending in "/"); empty takes the application's.
    explicit ReportTemplateMgr(QObject *parent = nullptr, const QString &templateFolder = QString());
    // Writes the stored choice back when it was read, then frees the menu and the templates.
    ~ReportTemplateMgr() override;

    // The template kept under the name; null for an empty or unknown name. The manager owns it.
    ReportTemplate *templateByName(const QString &name) const;
    // The display text of a content-mode or built-in template key; any other key unchanged.
    static QString contentModeText(const QString &key);
    // What a person is shown for a template name: the translated title of a page template that ships
    // with the workstation ("cover", "pd", "ldsum", "ld"), else contentModeText of the name.
    static QString templateTitle(const QString &name);

    // Null when the folder could not be listed.
    QStandardItemModel *templateModel() const { return m_templateModel; }
    QStandardItemModel *fixedTemplateModel() const { return m_fixedTemplateModel; }
    Zorvik::CCheckMenu *switchMenu() const { return m_switchMenu; }
    // The stored choice as read at construction.
    ReportTemplateInfo templateSelection() const { return m_selection; }

signals:
    void signalReportTemplateSelected(QStandardItem *pTemplateItem);

public slots:
    void onTemplateActionTriggered(QAction *pAction);
    void onTemplateItemInserted(const QModelIndex &parent, int first, int last);
    void onContentModelItemChanged(const QModelIndex &parent, int first, int last);

private:
    void loadTemplates(const QString &folder);
    void buildFixedModel();
    void addTemplate(const QString &path);
    void buildSwitchMenu();
    void saveTemplateSelection();

    QStandardItemModel *m_templateModel = nullptr;
    QStandardItemModel *m_fixedTemplateModel = nullptr;
    QHash<QString, ReportTemplate *> m_templates;
    Zorvik::CCheckMenu *m_switchMenu = nullptr;
    QActionGroup *m_switchGroup = nullptr;
    ReportTemplateInfo m_selection;
    bool m_selectionRead = false;
};

} // namespace Orlune

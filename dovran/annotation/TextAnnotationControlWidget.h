#pragma once

#include "dovran/annotation/AnnotationTemplateData.h"
#include "platform/zorvik/CItemDataRole.h"

#include <QModelIndex>
#include <QWidget>
#include <memory>

class QItemSelectionModel;
class QStandardItemModel;

namespace Ui {
class TextAnnotationControlWidget;
}

namespace Zorvik {
class CTableView;
}

namespace Orlune {

class TextAnnotationControlDelegate;
class TextAnnotationTemplateModel;

// The template manager's list of template files, newest first: name, time, rename and delete.
// A click asks the manager to load a template; it remembers the name of the template loaded last.
class TextAnnotationControlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TextAnnotationControlWidget(QWidget *parent = nullptr);
    ~TextAnnotationControlWidget() override;

    QString currentTemplateName() const { return m_currentTemplateName; }
    void setCurrentTemplateName(const QString &fileName) { m_currentTemplateName = fileName; }

    void initView();
    void initConnections();
    void reloadTemplateList();
    void selectTemplateRow(int row);
    void selectTemplateByName(const QString &fileName);

    Zorvik::CTableView *view() const { return m_view; }
    int rowCount() const;
    QString fileNameOfRow(int row) const;

Q_SIGNALS:
    void signalUpdateNotationTempNums(int iNums);
    void signalUpdateNotationInfo(Orlune::AnnotationTemplateData struAnnotationTemplateData);
    // A template was loaded; both are paths, the old one empty when none was loaded before.
    void signalCheckNotationTemplate(QString qstrOldFileName, QString qstrNewFileName);
    void signalDeleteTargetNotationTemplate(QString qstrFileName);
    void signalCreateNewFile(QString qstrFileName);
    // Sent (direct) before a rename or a deletion changes the folder, so that the manager can
    // offer to save the shown template's unsaved changes first.
    void signalLeaveCurrentTemplate();

public Q_SLOTS:
    void onCreateNewTemplate(QString qstrName);
    void onShowNotationsTooltip(QModelIndex index);
    void onClickBtnOnNotationItem(QModelIndex index, Zorvik::CItemDataRole enumTypeRole);
    void onTemplateListClicked(QModelIndex iIndex);

private:
    void renameRow(int row);
    void deleteRowAfterQuestion(int row);
    bool deleteTemplateRow(int row);
    QString pathOf(const QString &fileName) const;

    std::unique_ptr<Ui::TextAnnotationControlWidget> m_ui;
    QStandardItemModel *m_source;
    TextAnnotationTemplateModel *m_proxy;
    Zorvik::CTableView *m_view = nullptr;
    TextAnnotationControlDelegate *m_delegate = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    QString m_currentTemplateName;
};

} // namespace Orlune

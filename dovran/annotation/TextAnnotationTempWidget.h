#pragma once

#include "dovran/annotation/AnnotationTemplateData.h"
#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <QPointer>
#include <memory>

namespace Ui {
class TextAnnotationTempWidget;
}

namespace Zorvik {
class CNomalMessage;
}

namespace Orlune {

// The modal dialog in which the user manages the annotation templates: the list of template
// files, the editor of the chosen one, and new, import, export, rename and delete. Every change it
// makes lives in the template files; it tells the rest of the program nothing else.
class TextAnnotationTempWidget : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    // Below this much free space a template is not written.
    static constexpr qint64 kMinimumFreeBytes = 1048576;

    explicit TextAnnotationTempWidget(QWidget *parent = nullptr);
    ~TextAnnotationTempWidget() override;

    // Writes a template file whole or not at all (temporary file, then rename).
    static bool writeTemplateFile(const QString &path, const AnnotationTemplateData &data);
    // writeTemplateFile after a free-space check of the target's folder; a notice on failure.
    bool saveTemplate(const QString &path, const AnnotationTemplateData &data);
    // The transient message bar: state 0 success, 1 failure; the text may hold a link.
    void showMessage(int state, const QString &text);
    Zorvik::CNomalMessage *messageBar() const;

Q_SIGNALS:
    void signalUpdateLocalTempList();
    void signalCreateNewTemplate(QString qstrFileName);

public Q_SLOTS:
    void onExportNotationTemplate();
    void onNewNotationTemplate(QString qstrFileName);
    void onCheckNotationTemplate(QString qstrOldFileName, QString qstrNewFileName);
    void onDeleteNotationTemplate(QString qstrFileName);
    void onImputNotationTemplate(QString qstrImputFilePath, QString qstrFileName);
    void onCreateNewFile(QString qstrFileName);
    void onEdit();
    void onSave();
    void onCancel();

    // Every way of closing (close button, Escape, close()) offers to save unsaved changes once.
    void reject() override;

private:
    // Offers to save the editor's unsaved changes to the file at `path`; declining reloads the
    // editor from the file.
    void offerToSave(const QString &path);
    void offerToSaveShownTemplate();
    void loadIntoEditor(const AnnotationTemplateData &data);
    QString currentTemplatePath() const;
    bool importFile(const QString &source, const QString &target);

    std::unique_ptr<Ui::TextAnnotationTempWidget> m_ui;
    QPointer<Zorvik::CNomalMessage> m_message;
};

} // namespace Orlune

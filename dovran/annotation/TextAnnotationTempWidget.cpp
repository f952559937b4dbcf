/*
 * Joins the template list, the tool bar, the edit bar and the editor into one dialog and does the
 * file work that their signals ask for. Choosing a template leads to onCheckNotationTemplate,
 * which settles the old template's edits and then loads the new file. The list's current template
 * name is the shared state: saving, exporting, deleting and closing look it up to learn which file
 * the editor shows. Unsaved edits are found by comparing the editor's JSON text with the file's,
 * so the old template must still be in the editor at that point.
 */
#include "dovran/annotation/TextAnnotationTempWidget.h"

#include "dovran/annotation/AnnotationNotice.h"
#include "dovran/annotation/NotationTemplateFiles.h"
#include "dovran/annotation/TemplateFolders.h"
#include "platform/zorvik/CNomalMessage.h"
#include "ui_TextAnnotationTempWidget.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTextStream>
#include <QUrl>

namespace Orlune {
namespace {

const char *const kPreviousAnnotation = "previousAnnotation";
const QString kJsonSuffix = QStringLiteral(".json");

// Reads the file afresh on each call, so a comparison is made with what the disk holds now.
AnnotationTemplateData templateOfFile(const QString &path)
{
    NotationTemplateInfo info;
    info.readFromFile(path);
    return info.data;
}

// Free space is asked of the nearest folder that exists: the target itself may not exist yet.
QStorageInfo volumeOf(const QString &path)
{
    // Starts at the folder that holds the file and climbs: for /a/b/c/t.json with nothing below /a
    // existing, it tries /a/b/c and /a/b and stops at /a. The last loop condition ends the climb
    // at a folder that is its own parent.
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.exists() && !folder.isRoot() && folder.absoluteFilePath() != folder.absolutePath())
        folder = QFileInfo(folder.absolutePath());
    return QStorageInfo(folder.absoluteFilePath());
}

} // namespace

TextAnnotationTempWidget::TextAnnotationTempWidget(QWidget *parent)
    : Zorvik::CBaseDialogWithBottom(parent)
    , m_ui(std::make_unique<Ui::TextAnnotationTempWidget>())
{
    m_ui->setupUi(GetSetUpUiWidget());
    // The form alone is 950 pixels wide: the dialog adds its margins, or the form's right-hand column
    // would run into the edge.
    setFixedSize(qMax(950, minimumSizeHint().width()), 700);
    SetTitle(tr("FixbookTemplateSetName"));
    SetCloseBtnVisible(true);
    HideBottom();

    TextAnnotationToolBar *tools = m_ui->pTextAnnotationToolBar;
    TextAnnotationControlWidget *list = m_ui->pTextAnnotationControlWidget;
    textAnnotationWidgetBar *bar = m_ui->pTextAnnotationWidgetBar;
    TextAnnotationWidget *editor = m_ui->pTextAnnotationWidget;
    connect(list, &TextAnnotationControlWidget::signalUpdateNotationTempNums, tools,
            &TextAnnotationToolBar::onShowNotationTemplateNums);
    connect(tools, &TextAnnotationToolBar::signalInputNotationTemplate, this,
            &TextAnnotationTempWidget::onImputNotationTemplate);
    connect(tools, &TextAnnotationToolBar::signalOutputNotationTemplate, this,
            &TextAnnotationTempWidget::onExportNotationTemplate);
    connect(this, &TextAnnotationTempWidget::signalUpdateLocalTempList, list,
            &TextAnnotationControlWidget::reloadTemplateList);
    connect(tools, &TextAnnotationToolBar::signalNewNotationTemplate, this,
            &TextAnnotationTempWidget::onNewNotationTemplate);
    // The new file has to be in the list before it can be selected by name, hence the reload
    // first.
    connect(this, &TextAnnotationTempWidget::signalCreateNewTemplate, list, [list](const QString &fileName) {
        list->reloadTemplateList();
        list->selectTemplateByName(fileName);
    });
    connect(bar, &textAnnotationWidgetBar::signalEdit, this, &TextAnnotationTempWidget::onEdit);
    connect(bar, &textAnnotationWidgetBar::signalSave, this, &TextAnnotationTempWidget::onSave);
    connect(bar, &textAnnotationWidgetBar::signalCancel, this, &TextAnnotationTempWidget::onCancel);
    connect(bar, &textAnnotationWidgetBar::signalClear, editor, &TextAnnotationWidget::onClear);
    connect(list, &TextAnnotationControlWidget::signalCheckNotationTemplate, this,
            &TextAnnotationTempWidget::onCheckNotationTemplate);
    connect(list, &TextAnnotationControlWidget::signalDeleteTargetNotationTemplate, this,
            &TextAnnotationTempWidget::onDeleteNotationTemplate);
    connect(list, &TextAnnotationControlWidget::signalCreateNewFile, this, &TextAnnotationTempWidget::onCreateNewFile);
    connect(list, &TextAnnotationControlWidget::signalLeaveCurrentTemplate, this,
            &TextAnnotationTempWidget::offerToSaveShownTemplate);

    // The connections above come first, so a signal the list sends while it is being filled
    // already has its receiver.
    list->initView();
    list->initConnections();
    list->reloadTemplateList();
    list->selectTemplateRow(0);
    tools->onShowNotationTemplateNums(list->rowCount());
}

TextAnnotationTempWidget::~TextAnnotationTempWidget() = default;

// The name is appended without a separator, so templateFolderPath() has to end with one. Empty
// when no template is shown.
QString TextAnnotationTempWidget::currentTemplatePath() const
{
    const QString name = m_ui->pTextAnnotationControlWidget->currentTemplateName();
    return name.isEmpty() ? QString() : templateFolderPath() + name;
}

bool TextAnnotationTempWidget::writeTemplateFile(const QString &path, const AnnotationTemplateData &data)
{
    const std::string text = data.toJsonText();
    // Checked before the file is opened, so data without JSON text leaves an existing template as
    // it was.
    if (text.empty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.data(), static_cast<qint64>(text.size()));
    // commit() returns false when an earlier write failed, and the target then keeps its old
    // content; this is why the result of write() is not looked at.
    return file.commit();
}

bool TextAnnotationTempWidget::saveTemplate(const QString &path, const AnnotationTemplateData &data)
{
    if (path.isEmpty())
        return false;
    // A volume that cannot report its free space does not block saving. With 1048576 bytes free
    // the write is tried, with 1048575 it is not.
    const QStorageInfo volume = volumeOf(path);
    const bool enoughSpace = !volume.isValid() || volume.bytesAvailable() < 0
        || static_cast<quint64>(volume.bytesAvailable()) >= quint64(kMinimumFreeBytes);
    if (enoughSpace && writeTemplateFile(path, data))
        return true;
    showAnnotationNotice(this, tr("LearningFailureName"), tr("TheMemoryIsLessMsg").arg(QStringLiteral("1M")),
                         tr("CancelButton"), Zorvik::ModalTipCaution);
    return false;
}

Zorvik::CNomalMessage *TextAnnotationTempWidget::messageBar() const
{
    return m_message;
}

void TextAnnotationTempWidget::showMessage(int state, const QString &text)
{
    if (!m_message)
        m_message = new Zorvik::CNomalMessage(this);
    m_message->setState(state);
    m_message->setMsgText(text);
    m_message->setCloseEable(true);
    // The size must be settled before the position, which uses the bar's width: a bar 300 wide
    // over a window 950 wide at x 100 goes to 100 + 650 / 2 = 425.
    m_message->adjustSize();
    const QPoint origin = window()->mapToGlobal(QPoint(0, 0));
    m_message->customMove(origin.x() + (window()->width() - m_message->width()) / 2, origin.y() + 64);
    m_message->show();
}

// fromTemplateData builds the tree from what setTemplateData stored, so the order matters.
void TextAnnotationTempWidget::loadIntoEditor(const AnnotationTemplateData &data)
{
    m_ui->pTextAnnotationWidget->setTemplateData(data);
    m_ui->pTextAnnotationWidget->fromTemplateData();
}

// Both sides go through toJsonText, so mere layout differences in the file do not count as edits.
// The editor is left as it is; callers that go on showing a template load it again themselves.
void TextAnnotationTempWidget::offerToSave(const QString &path)
{
    const AnnotationTemplateData edited = m_ui->pTextAnnotationWidget->toTemplateData();
    if (edited.toJsonText() == templateOfFile(path).toJsonText())
        return;
    if (askAnnotationQuestion(this, tr("Caution"), tr("WouldYouLikeToSaMsg"), tr("Save"), tr("CancelButton")))
        saveTemplate(path, edited);
}

void TextAnnotationTempWidget::offerToSaveShownTemplate()
{
    const QString path = currentTemplatePath();
    if (path.isEmpty())
        return;
    offerToSave(path);
    // Saved or declined, the shown template is now what its file holds.
    loadIntoEditor(templateOfFile(path));
    m_ui->pTextAnnotationWidget->setEditable(false);
    m_ui->pTextAnnotationWidgetBar->showViewMode();
}

void TextAnnotationTempWidget::onCheckNotationTemplate(QString qstrOldFileName, QString qstrNewFileName)
{
    // Asked while the editor still holds the old template; after the load below, the new content
    // would be compared with the old file.
    if (!qstrOldFileName.isEmpty())
        offerToSave(qstrOldFileName);
    loadIntoEditor(templateOfFile(qstrNewFileName));
    m_ui->pTextAnnotationToolBar->setExportEnabled(true);
    m_ui->pTextAnnotationWidgetBar->setEditEnabled(true);
    m_ui->pTextAnnotationWidgetBar->showViewMode();
    m_ui->pTextAnnotationWidget->setEditable(false);
}

void TextAnnotationTempWidget::onEdit()
{
    TextAnnotationWidget *editor = m_ui->pTextAnnotationWidget;
    editor->setEditable(true);
    // setEditable changes flags and not content, so this copy is the state before the user's first
    // change. onCancel reads it back.
    editor->setProperty(kPreviousAnnotation, QVariant::fromValue(editor->toTemplateData()));
}

void TextAnnotationTempWidget::onSave()
{
    TextAnnotationWidget *editor = m_ui->pTextAnnotationWidget;
    const AnnotationTemplateData data = editor->toTemplateData();
    editor->setEditable(false);
    // Makes the saved content the editor's reference, so publishIfChanged does not report it as a
    // change.
    editor->setTemplateData(data);
    saveTemplate(currentTemplatePath(), data);
}

// Goes back to the copy taken by onEdit, not to the file, which is not touched.
void TextAnnotationTempWidget::onCancel()
{
    TextAnnotationWidget *editor = m_ui->pTextAnnotationWidget;
    editor->setEditable(false);
    loadIntoEditor(AnnotationTemplateData::fromVariant(editor->property(kPreviousAnnotation)));
}

// Takes a name without suffix: "Hall" becomes Hall.json, holding an empty template. The tool bar
// has already asked before a file of that name is replaced. The signal makes the list reload and
// select the file, so it is sent after the write.
void TextAnnotationTempWidget::onNewNotationTemplate(QString qstrFileName)
{
    if (!writeTemplateFile(templateFolderPath() + qstrFileName + kJsonSuffix, AnnotationTemplateData()))
        return;
    Q_EMIT signalCreateNewTemplate(qstrFileName + kJsonSuffix);
}

// Unlike onNewNotationTemplate, adds no suffix to the name, and writes what the editor shows now.
void TextAnnotationTempWidget::onCreateNewFile(QString qstrFileName)
{
    saveTemplate(templateFolderPath() + qstrFileName, m_ui->pTextAnnotationWidget->toTemplateData());
}

bool TextAnnotationTempWidget::importFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // One byte more than the limit is asked for: a file of exactly the limit passes, a larger one
    // yields the extra byte and is refused without being read whole.
    const QByteArray bytes = in.read(kMaxNotationTemplateBytes + 1);
    if (bytes.size() > kMaxNotationTemplateBytes)
        return false;
    // Written beside the target and renamed over it: an existing template is replaced only by a
    // complete copy, never deleted first.
    QSaveFile out(target);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

void TextAnnotationTempWidget::onImputNotationTemplate(QString qstrImputFilePath, QString qstrFileName)
{
    if (!checkIsNotationTempCanInput(qstrImputFilePath)) {
        showAnnotationNotice(this, QString(), tr("FileIsAbnormal,YMsg"), tr("CancelButton"), Zorvik::ModalTipCaution);
        return;
    }
    // Only "*.json" files are listed: a file of another name is imported under name + ".json".
    const bool renamed = !qstrFileName.endsWith(kJsonSuffix, Qt::CaseInsensitive);
    // Hall.JSON keeps its name because the test ignores case; notes.txt becomes notes.txt.json.
    const QString fileName = renamed ? qstrFileName + kJsonSuffix : qstrFileName;
    // Comes before the copy: the target may be the shown template's own file, and a later save
    // would overwrite what was imported.
    offerToSaveShownTemplate();
    const QString target = templateFolderPath() + fileName;
    bool imported = false;
    if (!QFileInfo::exists(target)
        || askAnnotationQuestion(this, QString(), tr("TheTextbookTemplatMsg"), tr("Yes"), tr("No"),
                                 Zorvik::ModalTipConfirm))
        imported = importFile(qstrImputFilePath, target);

    TextAnnotationControlWidget *list = m_ui->pTextAnnotationControlWidget;
    if (imported) {
        // With the name cleared no template counts as shown, so the imported file is not compared
        // with the former editor content.
        list->setCurrentTemplateName(QString());
        list->reloadTemplateList();
        list->selectTemplateByName(fileName);
        imported = list->currentTemplateName() == fileName;
    }
    // A failed copy, a declined replacement and a file the list did not take as current all end
    // here.
    if (!imported) {
        showMessage(1, tr("ImportFailure"));
        return;
    }
    showMessage(0, renamed ? tr("ImportSuccess") + QLatin1Char(' ') + tr("ImportedAsJsonName") + QStringLiteral(": ")
                                 + fileName.toHtmlEscaped()
                           : tr("ImportSuccess"));
}

// The name passed in is not used: the list's remembered name tells whether the shown template
// went. If another one was deleted, the editor stays as it is.
void TextAnnotationTempWidget::onDeleteNotationTemplate(QString)
{
    // The list keeps the name of the shown template unless that one was deleted.
    if (!m_ui->pTextAnnotationControlWidget->currentTemplateName().isEmpty())
        return;
    loadIntoEditor(AnnotationTemplateData());
    m_ui->pTextAnnotationToolBar->setExportEnabled(false);
    m_ui->pTextAnnotationWidgetBar->setEditEnabled(false);
    m_ui->pTextAnnotationWidgetBar->showViewMode();
}

void TextAnnotationTempWidget::onExportNotationTemplate()
{
    const QString name = m_ui->pTextAnnotationControlWidget->currentTemplateName();
    if (name.isEmpty())
        return;
    // A reference to the shared export folder: the assignment further down sets where the next
    // export starts.
    QString &folder = annotationExportFolder();
    if (!QDir(folder).exists() && !QDir().mkdir(folder))
        qDebug().noquote() << "mkdir error " + folder;
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Export"), folder + QDir::separator() + name,
                                                        QStringLiteral("*.json"));
    if (chosen.isEmpty())
        return;
    folder = QFileInfo(chosen).absolutePath();
    // Exports the editor's content, unsaved edits included, not a copy of the file.
    if (!saveTemplate(chosen, m_ui->pTextAnnotationWidget->toTemplateData()))
        return;
    const QString url = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    // Both values go into one arg() call: the encoded address may hold text such as %2C, which a
    // second, chained call would take for the place marker %2.
    const QString link = QStringLiteral("<a style='color: #2D7AFF;' href=\"%1\">%2</a>")
                             .arg(url.toHtmlEscaped(), tr("OpenFolder").toHtmlEscaped());
    showMessage(0, tr("ExportSuccessful").toHtmlEscaped() + link);
}

// The question comes before the base class closes the dialog, while the editor still has its
// content.
void TextAnnotationTempWidget::reject()
{
    const QString path = currentTemplatePath();
    if (!path.isEmpty())
        offerToSave(path);
    CBaseDialogWithBottom::reject();
}

} // namespace Orlune

/*
 * Ties the annotation editor and the remark field of one page to the picture named by m_pictureId.
 * updatePictureNote sets that id and fills the widgets. From then on the editor's change signal
 * stores the annotation as JSON, each text change goes into the picture's curImgCfg, and leaving
 * the remark field stores the text remark itself. Edit mode only switches buttons and the editor's
 * editability. Since edits are stored as they happen, Save merely ends the mode, while Cancel has
 * to put the earlier annotation back.
 */
#include "dovran/annotation/PictureNoteDockWidget.h"

#include "dovran/annotation/AnnotationNotice.h"
#include "dovran/annotation/AnnotationResources.h"
#include "dovran/annotation/AnnotationTemplateEvents.h"
#include "dovran/annotation/NotationTemplateFiles.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "platform/zorvik/CMenu.h"
#include "platform/zorvik/CNomalMessage.h"
#include "ui_PictureNoteDockWidget.h"

#include <QFileInfo>
#include <QLabel>

#include <algorithm>

using Orlune::AnnotationTemplateData;
using Orlune::AudioPicture;

namespace {

// Dynamic property on notationWidget: the height last reported by the editor, kept while the
// section is folded.
const char *const kMinHeight = "MinHeight";
// Dynamic property on the cancel button: the annotation as it stood when edit mode began.
const char *const kPreviousAnnotation = "previousAnnotation";

// A missing remark and an empty one both give an empty string, so leaving an empty field of a
// picture without a remark counts as unchanged.
QString remarkTextOf(const AudioPicture &picture)
{
    const auto remark = picture.textRemarkInfo();
    return remark ? QString::fromStdString(remark->text) : QString();
}

} // namespace

PictureNoteDockWidget::PictureNoteDockWidget()
    : m_ui(std::make_unique<Ui::PictureNoteDockWidget>())
    , m_pTemplateMenu(new Zorvik::CMenu(this))
{
    Orlune::initAnnotationResources();
    m_ui->setupUi(this);
    m_pTemplateMenu->setObjectName(QStringLiteral("m_pTemplateMenu"));
    QIcon close;
    close.addFile(QStringLiteral(":/Editor/Button/Images/Button/window_close.svg"), QSize(30, 30));
    m_ui->closeButton->setIcon(close);
    m_ui->pushButtonEdit->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/dock_edit.svg")));
    QIcon templates;
    templates.addFile(QStringLiteral(":/Editor/Button/Images/Button/text_annotation_templates.svg"), QSize(24, 24),
                      QIcon::Normal);
    templates.addFile(QStringLiteral(":/Editor/Button/Images/Button/text_annotation_templates_dis.svg"),
                      QSize(24, 24), QIcon::Disabled);
    m_ui->pushButtonImport->setIcon(templates);
    m_ui->pushButtonCancel->setToolTip(tr("CancelButton"));
    m_ui->pushButtonSave->setToolTip(tr("Save"));
    m_ui->pushButtonClear->setToolTip(tr("Clear"));
    m_ui->pushButtonEdit->setToolTip(tr("Edit"));
    m_ui->pushButtonImport->setToolTip(tr("ImportTheTemplate"));
    setEditMode(false);
    m_ui->pushButtonImport->setMenu(m_pTemplateMenu);
    m_ui->textEdit->setTextEditType(1);
    m_ui->textEdit->setMaxNum(kMaxRemarkLength);
    // The counter is found by object name; if the field has no such label, nothing is hidden.
    if (auto *counter = m_ui->textEdit->findChild<QLabel *>(QStringLiteral("m_draglabel")))
        counter->hide();
    onTemplateChanged();

    Orlune::TextAnnotationWidget *editor = m_ui->textAnnotationWidget;
    connect(m_ui->closeButton, &QPushButton::clicked, this, &PictureNoteDockWidget::signalCloseDock);
    connect(editor, &Orlune::TextAnnotationWidget::signalTextAnnotationChanged, this,
            &PictureNoteDockWidget::onTextAnnotationChanged);
    // The page listens to its own signal: one emit in onTemplateChosen both stores the annotation
    // and tells outside listeners.
    connect(this, &PictureNoteDockWidget::signalTextAnnotationChanged, this,
            &PictureNoteDockWidget::onTextAnnotationChanged);
    connect(m_ui->toolButtonComment, &Orlune::CIconToolButtonEx::signalBtnClicked, this,
            &PictureNoteDockWidget::onToolButtonExClicked);
    connect(m_ui->toolButtonNotation, &Orlune::CIconToolButtonEx::signalBtnClicked, this,
            &PictureNoteDockWidget::onToolButtonExClicked);
    connect(m_ui->pushButtonCancel, &QPushButton::clicked, this, &PictureNoteDockWidget::onPushButtonCancelClicked);
    connect(m_ui->pushButtonSave, &QPushButton::clicked, this, &PictureNoteDockWidget::onPushButtonSaveClicked);
    connect(m_ui->pushButtonEdit, &QPushButton::clicked, this, &PictureNoteDockWidget::onPushButtonEditClicked);
    connect(m_ui->pushButtonImport, &QPushButton::clicked, this, &PictureNoteDockWidget::onPushButtonImportClicked);
    connect(m_ui->pushButtonClear, &QPushButton::clicked, editor, &Orlune::TextAnnotationWidget::onClear);
    connect(m_ui->textEdit, &Zorvik::CTextEdit::SignalFousOut, this, &PictureNoteDockWidget::onEditTextRemarkFinish);
    // The direct call to onTemplateChanged above fills the menu for the start; this subscription
    // rebuilds it later.
    Orlune::AnnotationTemplateEvents::subscribe(this, [this] { onTemplateChanged(); });
    connect(editor, &Orlune::TextAnnotationWidget::signalViewSizeChanged, this,
            &PictureNoteDockWidget::onViewSizeChanged);
    connect(m_ui->textEdit, &Zorvik::CTextEdit::SignalTextChanged, this, &PictureNoteDockWidget::onTextRemarkChanged);
}

PictureNoteDockWidget::~PictureNoteDockWidget()
{
    // The remark field may lose the focus while the page goes (another window turns active): its
    // signals must not reach the half-destroyed page.
    m_ui->textEdit->disconnect(this);
}

// Null before the first picture is shown and when there is no manager, so callers test the result
// before they write.
AudioPicture *PictureNoteDockWidget::currentPicture() const
{
    if (m_pictureId.isEmpty())
        return nullptr;
    const Orlune::AudioPictureManager *manager = Orlune::AudioPictureManager::find();
    return manager ? manager->picture(m_pictureId) : nullptr;
}

void PictureNoteDockWidget::setEditMode(bool edit)
{
    m_ui->pushButtonCancel->setVisible(edit);
    m_ui->pushButtonSave->setVisible(edit);
    m_ui->pushButtonClear->setVisible(edit);
    m_ui->pushButtonEdit->setVisible(!edit);
    m_ui->pushButtonImport->setVisible(!edit);
    // The fold button goes too, so the section cannot be folded by hand while its content is being
    // edited.
    m_ui->toolButtonNotation->setVisible(!edit);
    m_ui->textAnnotationWidget->setEditable(edit);
}

std::string PictureNoteDockWidget::currentAnnotationJson() const
{
    return m_ui->textAnnotationWidget->toTemplateData().toJsonText();
}

void PictureNoteDockWidget::updatePictureNote(AudioPicture *picture)
{
    if (!picture)
        return;
    // The id changes before the widgets are filled, so a slot that runs during the refresh
    // resolves to the new picture and not to the previous one.
    m_pictureId = picture->id();
    setEditMode(false);
    showTextRemark(*picture);
    if (const auto voice = picture->audioRemarkInfo()) {
        m_ui->voiceRemarkWidget->setPictureId(picture->id());
        // A voice remark record without data counts as no voice remark.
        m_ui->voiceRemarkWidget->setVisible(!voice->data.empty());
    } else {
        m_ui->voiceRemarkWidget->hide();
    }
    AnnotationTemplateData annotation;
    const std::string json = picture->annotationTemplateJson().toStdString();
    if (!json.empty() && !annotation.fromJsonText(json))
        showNotice(tr("AnnotationUnreadable").arg(picture->name()));
    // Both sides are compared as printed JSON, and the editor is rebuilt only when they differ. An
    // unreadable annotation is reported above and then takes the same path.
    if (annotation.toJsonText() != currentAnnotationJson()) {
        m_ui->textAnnotationWidget->setTemplateData(annotation);
        m_ui->textAnnotationWidget->fromTemplateData();
    }
}

void PictureNoteDockWidget::showTextRemark(const AudioPicture &picture)
{
    // Showing a remark is not editing it: the picture must not be marked as changed.
    const QSignalBlocker blocker(m_ui->textEdit);
    QString remark = remarkTextOf(picture);
    // Lengths are in UTF-16 units and the limit is 16 * 255 = 4080. A remark of 5000 units is cut
    // to 4080, or to 4079 when the unit at index 4079 is the first half of a pair; the notice then
    // names the shown and the stored length.
    m_remarkCut = remark.size() > kMaxShownRemarkLength;
    if (m_remarkCut) {
        const int stored = remark.size();
        // A surrogate pair is never split: the cut text stays valid.
        remark.truncate(remark.at(kMaxShownRemarkLength - 1).isHighSurrogate() ? kMaxShownRemarkLength - 1
                                                                               : kMaxShownRemarkLength);
        showNotice(tr("RemarkShownCut").arg(picture.name()).arg(remark.size()).arg(stored));
    }
    m_ui->textEdit->setReadOnly(m_remarkCut);
    m_ui->textEdit->setPlainText(remark);
    // The limit holds for what the person types: a longer remark from a file is shown and kept
    // whole (the first keystroke would otherwise cut it); it only cannot grow.
    m_ui->textEdit->setMaxNum(std::max(kMaxRemarkLength, int(remark.size())));
}

void PictureNoteDockWidget::showNotice(const QString &text)
{
    // Created on first use and reused afterwards; as a child of the page it is deleted with it.
    if (!m_notice)
        m_notice = new Zorvik::CNomalMessage(this);
    m_notice->showOver(this, 1, text);
}

void PictureNoteDockWidget::expandAnnotation()
{
    // Unfolding goes through the button's click, so that the button's expanded state, which
    // onViewSizeChanged reads, keeps in step with the visible content.
    if (m_ui->notationContent->isHidden())
        m_ui->toolButtonNotation->click();
}

void PictureNoteDockWidget::onPushButtonEditClicked()
{
    expandAnnotation();
    setEditMode(true);
    // This snapshot is what Cancel restores. It must be taken before the first edit, because the
    // picture itself follows every change the editor reports.
    m_ui->pushButtonCancel->setProperty(kPreviousAnnotation,
                                        QVariant::fromValue(m_ui->textAnnotationWidget->toTemplateData()));
}

void PictureNoteDockWidget::onPushButtonSaveClicked()
{
    setEditMode(false);
    // Hands the editor's current content back to it as its template data. The picture needs no
    // write here, as it already received the edits one by one.
    m_ui->textAnnotationWidget->setTemplateData(m_ui->textAnnotationWidget->toTemplateData());
}

void PictureNoteDockWidget::onPushButtonCancelClicked()
{
    setEditMode(false);
    // Printed before the restore, to find out below whether the restore changed anything.
    const std::string edited = currentAnnotationJson();
    m_ui->textAnnotationWidget->setTemplateData(
        AnnotationTemplateData::fromVariant(m_ui->pushButtonCancel->property(kPreviousAnnotation)));
    m_ui->textAnnotationWidget->fromTemplateData();
    // The picture already holds the cancelled edits, so the restored annotation must be written
    // over them; the editor's own signal does that through onTextAnnotationChanged. Without a
    // difference the picture is not touched.
    if (currentAnnotationJson() != edited)
        Q_EMIT m_ui->textAnnotationWidget->signalTextAnnotationChanged();
}

// Nothing to do on a click: the menu set on the button opens by itself, and its actions lead to
// onTemplateChosen.
void PictureNoteDockWidget::onPushButtonImportClicked()
{
}

void PictureNoteDockWidget::onTextAnnotationChanged()
{
    if (AudioPicture *picture = currentPicture())
        picture->setAnnotationTemplateJson(QString::fromStdString(currentAnnotationJson()));
}

// Runs on each text change and updates only the pending edits and the flag. The stored text remark
// stays as it was until the field is left, which is what lets onEditTextRemarkFinish detect a
// change.
void PictureNoteDockWidget::onTextRemarkChanged(QString qstrText)
{
    AudioPicture *picture = currentPicture();
    if (!picture || m_remarkCut)
        return;
    Orlune::AudioImgCfg edits = picture->curImgCfg();
    edits.remark = qstrText;
    edits.remarkChanged = 1;
    // The block is copied, changed and set back, and only when the picture has one; none is
    // created here. The flag is 1 for a text and 0 for an empty one.
    if (const auto blocks = picture->offlineCap()) {
        Orlune::AudioOfflineCap cap = *blocks;
        cap.flags[Orlune::AudioOfflineCap::TextRemark] = qstrText.isEmpty() ? 0 : 1;
        picture->setOfflineCap(cap);
    }
    picture->setCurImgCfg(edits);
}

void PictureNoteDockWidget::onEditTextRemarkFinish(QString qstrText)
{
    AudioPicture *picture = currentPicture();
    // Text typed and then restored by hand also ends here: the last keystroke has already brought
    // the pending edits back to the stored text.
    if (!picture || m_remarkCut || qstrText == remarkTextOf(*picture))
        return;
    Orlune::TextRemarkInfo remark;
    remark.characterSet = Orlune::TextRemarkInfo::utf8CharacterSet;
    remark.text = qstrText.toStdString();
    picture->setTextRemarkInfo(remark);
    if (const auto blocks = picture->offlineCap()) {
        Orlune::AudioOfflineCap cap = *blocks;
        cap.flags[Orlune::AudioOfflineCap::TextRemark] = qstrText.isEmpty() ? 0 : 1;
        picture->setOfflineCap(cap);
    }
    // Brings the pending edits in line with the remark just stored, whether or not a text change
    // came first.
    onTextRemarkChanged(qstrText);
}

// The section is told apart by sender(), so this works only as a slot of the two fold buttons.
// With a stored height of 300 and a title of 40, unfolding the notation section sets its minimum
// height to 300 and folding sets it to 40.
void PictureNoteDockWidget::onToolButtonExClicked(bool bExp)
{
    if (sender() == m_ui->toolButtonNotation) {
        m_ui->notationWidget->setMinimumHeight(bExp ? m_ui->notationWidget->property(kMinHeight).toInt()
                                                    : m_ui->notationTitle->minimumHeight());
        m_ui->notationContent->setVisible(bExp);
    } else if (sender() == m_ui->toolButtonComment) {
        m_ui->textContent->setVisible(bExp);
    }
}

void PictureNoteDockWidget::onViewSizeChanged(int nHeight)
{
    // Stored even while folded, so that the next unfolding uses the latest height; the height is
    // applied at once only when the section is open.
    m_ui->notationWidget->setProperty(kMinHeight, nHeight);
    m_ui->notationWidget->setMinimumHeight(m_ui->toolButtonNotation->isExpanded()
                                               ? nHeight
                                               : m_ui->notationTitle->minimumHeight());
}

void PictureNoteDockWidget::onTemplateChanged()
{
    m_pTemplateMenu->clear();
    const auto templates = Orlune::loadNotationTemplates();
    // Without templates the button is disabled and shows its second icon.
    m_ui->pushButtonImport->setEnabled(!templates.isEmpty());
    QIcon icon;
    icon.addFile(QStringLiteral(":/Editor/DockWidget/Images/DockWidget/notations.svg"), QSize(36, 36));
    for (const Orlune::NotationTemplateInfo &info : templates) {
        // Only the last extension is dropped: "a.b.json" appears as "a.b".
        const QString name = QFileInfo(info.name).completeBaseName();
        QAction *action = m_pTemplateMenu->addAction(icon, name);
        action->setToolTip(name);
        action->setData(QVariant::fromValue(info.data));
        // The action is also the sender, so this connection ends with it and the captured pointer
        // is not used after the action is deleted.
        connect(action, &QAction::triggered, this, [this, action] { onTemplateChosen(action->data()); });
    }
}

void PictureNoteDockWidget::onTemplateChosen(const QVariant &data)
{
    // The question is asked only when there are fields to lose; refusing it leaves the editor and
    // the picture as they were.
    if (!m_ui->textAnnotationWidget->toTemplateData().Fields.empty()
        && !Orlune::askAnnotationQuestion(this, tr("Caution"), tr("ImportTemplateMsg"), tr("ConfirmButton"),
                                          tr("CancelButton"), Zorvik::ModalTipConfirm))
        return;
    expandAnnotation();
    m_ui->textAnnotationWidget->setTemplateData(AnnotationTemplateData::fromVariant(data));
    m_ui->textAnnotationWidget->fromTemplateData();
    // Stores the imported annotation in the current picture at once; the import does not enter
    // edit mode.
    Q_EMIT signalTextAnnotationChanged();
}

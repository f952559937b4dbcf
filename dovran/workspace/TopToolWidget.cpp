/*
 * Lets the person import pictures and change how the current one is displayed. Control edits go
 * straight to the picture manager under its current picture id; updateForPicture() runs the other
 * way, from a picture's settings to the controls. An import goes from onMaterialsLeaded()
 * (question and file choice) to importPaths() (checks, replacement, messages), which waits in
 * runImport() while a task loads the files. The manager is looked up afresh in each handler and
 * may be null; the popup, overlay and message bar are made at first need and then kept.
 */
#include "dovran/workspace/TopToolWidget.h"

#include "dovran/app/SvgIconEngine.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picturewidgets/AudioPubicFuncDialog.h"
#include "dovran/shell/ElideLabel.h"
#include "dovran/workspace/FormFrame.h"
#include "dovran/workspace/ImportFileDialog.h"
#include "dovran/workspace/ImportReport.h"
#include "dovran/workspace/PelluciditySliderWidget.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/workspace/WorkspaceMessage.h"
#include "dovran/workspace/WorkspaceResources.h"
#include "platform/zorvik/CIconTextProgressBar.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/CSwitchControl.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <algorithm>
#include <new>

namespace Orlune {

namespace {

// Set once the person has confirmed a re-import: the plain question is not asked again this run.
bool reimportQuestionAsked = false;

// One choice of the palette combo: text is a translation key, id the number handed to the picture
// manager.
struct PaletteEntry
{
    const char *text;
    int id;
};

// The order here is the order in the combo, and the first entry is the one selected at start. The
// ids do not follow that order, so a palette is found by its item data, never by its row.
// QT_TRANSLATE_NOOP only marks the keys; initUi() translates them.
const PaletteEntry paletteEntries[] = {
    {QT_TRANSLATE_NOOP("Orlune::TopToolWidget", "BlueRedName"), 15},
    {QT_TRANSLATE_NOOP("Orlune::TopToolWidget", "Black and whiteName"), 0},
    {QT_TRANSLATE_NOOP("Orlune::TopToolWidget", "White and blackName"), 3},
    {QT_TRANSLATE_NOOP("Orlune::TopToolWidget", "TheColoursOfTheRainbow"), 2},
    {QT_TRANSLATE_NOOP("Orlune::TopToolWidget", "IronOxideRed"), 13},
    {QT_TRANSLATE_NOOP("Orlune::TopToolWidget", "Black and redName"), 4},
    {QT_TRANSLATE_NOOP("Orlune::TopToolWidget", "TheFusion"), 7},
    {QT_TRANSLATE_NOOP("Orlune::TopToolWidget", "TheRain"), 14},
};

} // namespace

// initUi() has to run before initConnections(): filling the combo changes its index, and with the
// slots already connected that would write a palette to the current picture.
TopToolWidget::TopToolWidget(QWidget *parent) : BaseWidget(parent)
{
    initWorkspaceResources();
    if (objectName().isEmpty())
        setObjectName("TopToolWidget");
    resize(831, 78);
    setWindowTitle(tr("TopToolWidget"));
    QWidget *widget = addFormFrame(this, "gridLayout", "widget");
    auto *inner = new QGridLayout(widget);
    inner->setObjectName("gridLayout_2");
    inner->setSpacing(0);
    inner->setContentsMargins(20, 0, 20, 0);
    auto *row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->setSpacing(6);
    inner->addLayout(row, 0, 0);
    LeadButton = new Zorvik::CIconTextPushButton(widget);
    LeadButton->setObjectName("LeadButton");
    LeadButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    LeadButton->setFixedSize(120, 32);
    graysImageLabel = new ElideLabel(widget);
    graysImageLabel->setObjectName("graysImageLabel");
    graysImageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    graysImageLabel->setMinimumSize(0, 32);
    graysImageLabel->setMaximumSize(120, 32);
    grayImageSwitch = new Zorvik::CSwitchControl(widget);
    grayImageSwitch->setObjectName("grayImageSwitch");
    grayImageSwitch->setFixedSize(48, 24);
    PseudoColorCombo = new Zorvik::CEditComboBox(widget);
    PseudoColorCombo->setObjectName("PseudoColorCombo");
    PseudoColorCombo->setFixedSize(121, 32);
    pellucidityBtn = new QPushButton(widget);
    pellucidityBtn->setObjectName("pellucidityBtn");
    pellucidityBtn->setFixedSize(58, 32);
    row->addWidget(LeadButton);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(graysImageLabel);
    row->addWidget(grayImageSwitch);
    row->addWidget(PseudoColorCombo);
    row->addWidget(pellucidityBtn);
    initUi();
    initConnections();
}

TopToolWidget::~TopToolWidget() = default;

void TopToolWidget::initUi()
{
    LeadButton->setText(tr("Import"));
    LeadButton->setToolTip(tr("Import"));
    LeadButton->setIcon(
        SvgIconEngine::icon(QStringLiteral(":/Editor/Button/Images/Button/common_import_details.svg")));
    graysImageLabel->setText(tr("Greyscale Image"));
    // Nothing in this class shows these controls again; the owner does so through
    // setPictureControlsVisible().
    setPictureControlsVisible(false);
    for (const PaletteEntry &entry : paletteEntries)
        PseudoColorCombo->addItem(tr(entry.text), entry.id);
    PseudoColorCombo->setCurrentIndex(0);
    grayImageSwitch->setToggle(false);
}

// Made on the first call and connected just that once; it starts hidden, and onShowSliderWgt() is
// what shows it.
PelluciditySliderWidget *TopToolWidget::pelluciditySlider()
{
    if (!m_pelluciditySlider) {
        m_pelluciditySlider = new PelluciditySliderWidget(this);
        m_pelluciditySlider->hide();
        connect(m_pelluciditySlider, &PelluciditySliderWidget::signalCurValueChanged, this,
                &TopToolWidget::onPellucidityChanged);
    }
    return m_pelluciditySlider;
}

// signalHandleOver is tied to the overlay here, so the end of an import resets and hides it
// without a direct call.
ProgressWidget *TopToolWidget::progress()
{
    if (!m_progress) {
        m_progress = new ProgressWidget(this);
        connect(this, &TopToolWidget::signalHandleOver, m_progress, &ProgressWidget::resetAndHide);
    }
    return m_progress;
}

void TopToolWidget::initConnections()
{
    connect(LeadButton, &QPushButton::clicked, this, &TopToolWidget::onMaterialsLeaded);
    connect(grayImageSwitch, &Zorvik::CSwitchControl::toggled, this, &TopToolWidget::onShowGrayImage,
            Qt::UniqueConnection);
    connect(PseudoColorCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TopToolWidget::onSelectPseudoColor);
    connect(pellucidityBtn, &QPushButton::clicked, this, &TopToolWidget::onShowSliderWgt);
    // Queued, so a number relayed from the import task passes the event queue a second time before
    // the overlay shows it. runImport() delays its quit to match.
    connect(this, &TopToolWidget::signalHandleProgress, this, &TopToolWidget::onHandleProgress,
            Qt::QueuedConnection);
}

void TopToolWidget::setPictureControlsVisible(bool visible)
{
    graysImageLabel->setVisible(visible);
    grayImageSwitch->setVisible(visible);
    PseudoColorCombo->setVisible(visible);
    pellucidityBtn->setVisible(visible);
}

void TopToolWidget::onShowGrayImage(bool on)
{
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->setShowGrayImage(manager->currentPictureId(), on ? 1 : 0);
}

// Listeners are told of the palette even when there is no manager to store it.
void TopToolWidget::onSelectPseudoColor(int index)
{
    const int paletteId = PseudoColorCombo->itemData(index).toInt();
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->setPseudoColor(manager->currentPictureId(), PaletteId(paletteId));
    emit signalPseudoColorChanged(paletteId);
}

void TopToolWidget::onShowSliderWgt()
{
    // The popup takes its final width before it is placed, so that its right edge lines up.
    PelluciditySliderWidget *popup = pelluciditySlider();
    popup->resize(popup->size().expandedTo(popup->minimumSizeHint()));
    // Subtracting the button's own x from its global x gives the global left edge of its parent.
    // With that edge at 100, a strip 831 wide and a popup 200 wide, x is 731 and the popup's right
    // edge lands at 931, level with the strip's. Vertically it sits 2 pixels below the button.
    const QPoint g = pellucidityBtn->mapToGlobal(QPoint(0, 0));
    const int x = g.x() - pellucidityBtn->x() + width() - popup->width();
    const int y = g.y() + pellucidityBtn->height() + 2;
    popup->move(x, y);
    popup->show();
}

void TopToolWidget::onPellucidityChanged(int value)
{
    pellucidityBtn->setText(pelluciditySlider()->curValueText());
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->setPellucidity(manager->currentPictureId(), value);
}

void TopToolWidget::setPellucidityValue(int percent)
{
    pelluciditySlider()->setCurValue(percent);
    // Written here directly, so the label does not depend on the slider reporting a change.
    pellucidityBtn->setText(QString::number(percent) + QLatin1Char('%'));
}

// Brings the controls in line with the picture id; an unknown id or a missing manager leaves them
// as they are. For each setting a changed value wins over the one from the file: with
// opacityChanged set and opacity 40, the button reads "40%" whatever the file holds.
void TopToolWidget::updateForPicture(const QString &id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    if (!picture)
        return;
    const AudioImgCfg cfg = picture->curImgCfg();
    const AudioPicture::FileDisplayConfig file = picture->fileDisplayConfig();
    setPellucidityValue(cfg.opacityChanged ? cfg.opacity : file.opacity);
    grayImageSwitch->setToggle((cfg.grayChanged ? cfg.gray : file.gray) != 0);
    const int paletteId = cfg.paletteChanged ? cfg.palette : file.palette;
    const int index = PseudoColorCombo->findData(paletteId);
    if (index >= 0) {
        // A new index runs onSelectPseudoColor(), which writes to the manager's current picture
        // and not to id, so id should be the current picture when this is called.
        PseudoColorCombo->setCurrentIndex(index);
    } else {
        // The list holds every palette with a ramp of its own; the cloud of any other is drawn
        // with a listed one's ramp. The combo shows that entry, which is not the picture's choice.
        const QSignalBlocker quiet(PseudoColorCombo);
        PseudoColorCombo->setCurrentIndex(PseudoColorCombo->findData(AudioPubicFunc::rampPalette(paletteId)));
    }
    // Sent even when the combo did not move or was blocked, so listeners get the picture's real
    // palette id and not that of the entry standing in for it. After an index change they hear the
    // same id twice.
    emit signalPseudoColorChanged(paletteId);
}

void TopToolWidget::resetReimportQuestion() { reimportQuestionAsked = false; }

void TopToolWidget::onMaterialsLeaded()
{
    const QString filter = tr("*%1").arg(QStringLiteral(".jpeg"), 0, QLatin1Char(' '));
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager)
        return;
    // Edits that no save has written are asked about at every import; the plain question only
    // until the person has once confirmed it.
    const int unsaved = int(manager->unsavedPictureIds().size());
    // With pictures loaded and the question confirmed once, 0 unsaved pictures go straight to the
    // file dialog, while 2 unsaved ones ask again and name the 2.
    if (!manager->pictures().empty() && (!reimportQuestionAsked || unsaved > 0)) {
        const QString question = unsaved > 0 ? tr("Pictures with unsaved edits reimportMsg").arg(unsaved)
                                             : tr("Do you repeat the enMsg");
        if (AudioPubicFuncDialog::showConfirmDialog(this, Zorvik::ModalTipQuestion, question) != QDialog::Accepted)
            return;
        // Confirming the unsaved-edits question counts too: a later import without unsaved edits
        // skips the plain one.
        reimportQuestionAsked = true;
    }
    const QStringList paths = ImportFileDialog::choose(
        this, tr("SelectUploadMaterial"), LocationsSetting::existingFolder(LocationsSetting().audioLeadPath()), filter);
    if (paths.isEmpty())
        return;
    // Only the folder of the first path is searched for files that cannot be opened by name.
    importPaths(paths, ImportFileDialog::unnamableFiles(QFileInfo(paths.first()).absolutePath(), filter));
}

void TopToolWidget::importPaths(const QStringList &paths, const QStringList &unnamable)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager || paths.isEmpty())
        return;
    // Stored before the checks and the loading, so a refused, cancelled or failed import still
    // remembers the folder.
    LocationsSetting().setAudioLeadPath(QFileInfo(paths.first()).absolutePath());
    // 300 files pass, 301 are refused as a whole; the list is not cut down to the limit.
    if (paths.size() > maxImportFiles) {
        showMessage(1, tr("The number of files Msg")
                           .arg(maxImportFiles, 0, 10, QLatin1Char(' '))
                           .arg(paths.size(), 0, 10, QLatin1Char(' ')));
        return;
    }
    // An empty optional means the wait was broken off; a result with nothing loaded means the
    // files were tried and failed. The two get different messages.
    std::optional<PictureImportTask::Result> result = runImport(paths);
    if (!result) {
        showMessage(1, ImportReport::cancelledText());
        return;
    }
    for (const QString &path : unnamable)
        result->skipped.append({path, PictureLoadFailure::UnreadableName});
    ImportReport::log(result->skipped);
    const QString skipped = ImportReport::skippedText(result->skipped);
    const QStringList skippedLines = ImportReport::skippedLines(result->skipped);
    const auto withSkipped = [&](const QString &text) { return skipped.isEmpty() ? text : text + QLatin1Char(' ') + skipped; };
    // The loaded pictures replace the old ones only when at least one file loaded: a failed
    // import leaves the workspace as it was.
    if (!result->loaded.isEmpty()) {
        manager->clear();
        manager->resetPictures(result->loaded);
        emit signalImportPicOver(true);
        // The count comes from the manager after the replacement, so it tells what is now loaded,
        // not how many files were chosen.
        showMessage(0, withSkipped(tr("BeAddedNMaterials").arg(int(manager->pictures().size()))), skippedLines);
        return;
    }
    // Only the first path is measured, in its absolute form: 259 characters give the general
    // message, 260 the one about the path length.
    if (QFileInfo(paths.first()).absoluteFilePath().size() < longPathLength)
        showMessage(1, withSkipped(tr("NoExistAudioPicturesPleaseChoose")), skippedLines);
    else
        showMessage(1, withSkipped(tr("ImportingFailed") + QLatin1Char(' ') + tr("TheFilePathIsTooLong")),
                    skippedLines);
    // Nothing was replaced, so earlier pictures may still be there; the signal reports whether
    // they are.
    emit signalImportPicOver(!manager->pictures().empty());
}

// Blocks its caller in a nested event loop, so the window goes on handling progress and the cancel
// button while the files load. No paths give an empty result at once, without showing the overlay.
std::optional<PictureImportTask::Result> TopToolWidget::runImport(const QStringList &paths)
{
    if (paths.isEmpty())
        return PictureImportTask::Result();
    ProgressWidget *overlay = progress();
    // The total has to be in place before the task starts, because onHandleProgress() sets only
    // the current count.
    overlay->m_nTotalCount = paths.size();
    overlay->m_strCustomText = tr("Importing...");
    overlay->pProgressBar->setCustomText(overlay->m_strCustomText);
    overlay->pProgressBar->setTextPos(1);
    overlay->setCancelVisible(true);
    overlay->moveToCenter();
    overlay->show();
    PictureImportTask task(paths, m_loader);
    QEventLoop loop;
    // Queued, so that an import that ends before exec() still ends the wait. The wait also ends
    // on the overlay's cancel and when the program quits; an import still running then is
    // abandoned to its workers.
    connect(task.notifier(), &PictureImportSignals::signalFileStarted, this, &TopToolWidget::signalHandleProgress,
            Qt::QueuedConnection);
    // The quit goes round the queue once more, behind what the last progress numbers posted to
    // the listeners of signalHandleProgress.
    connect(
        task.notifier(), &PictureImportSignals::signalFinished, &loop,
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); }, Qt::QueuedConnection);
    // The overlay outlives the import, but the loop is local: its destruction drops this
    // connection, so none pile up over repeated imports.
    connect(overlay, &ProgressWidget::signalCancel, &loop, &QEventLoop::quit);
    // Started only after all connections are made, otherwise an early finish could go unheard and
    // the loop would keep waiting.
    task.start();
    loop.exec();
    overlay->setCancelVisible(false);
    // Sent before the outcome is looked at, so the overlay goes away after a cancel as well.
    emit signalHandleOver();
    // The loop ends the same way for a finish, a cancel and a quit, so the task itself is asked
    // whether it got through.
    if (!task.finished())
        return std::nullopt;
    return task.takeResult();
}

void TopToolWidget::setPictureLoader(PictureImportTask::Loader loader) { m_loader = std::move(loader); }

void TopToolWidget::onHandleProgress(int number)
{
    ProgressWidget *overlay = progress();
    overlay->m_nCurrentCount = number;
    overlay->updateProgress();
}

void TopToolWidget::showMessage(int state, const QString &text, const QStringList &details)
{
    // One bar serves all messages. Callers pass state 0 for a successful import and 1 for a
    // refusal, a cancel or a failure.
    if (!m_message)
        m_message = new (std::nothrow) Zorvik::CNomalMessage(this);
    showWorkspaceMessage(m_message, this, state, text, details);
}

} // namespace Orlune

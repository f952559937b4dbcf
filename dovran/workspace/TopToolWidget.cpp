#include "dovran/workspace/TopToolWidget.h"

#include "dovran/app/settings/LocationsSetting.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/shell/ElideLabel.h"
#include "dovran/workspace/FormFrame.h"
#include "dovran/workspace/PelluciditySliderWidget.h"
#include "dovran/workspace/ProgressWidget.h"
#include "dovran/workspace/WorkspaceMessage.h"
#include "dovran/workspace/WorkspaceResources.h"
#include "platform/zorvik/CIconTextProgressBar.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/CSwitchControl.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRunnable>
#include <QSignalBlocker>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace Orlune {

namespace {

// Asked once per program run, whatever the answer.
bool reimportQuestionAsked = false;

struct PaletteEntry
{
    const char *text;
    int id;
};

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
    LeadButton->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_import_details.svg")));
    graysImageLabel->setText(tr("Greyscale Image"));
    setPictureControlsVisible(false);
    for (const PaletteEntry &entry : paletteEntries)
        PseudoColorCombo->addItem(tr(entry.text), entry.id);
    PseudoColorCombo->setCurrentIndex(0);
    pelluciditySlider = new PelluciditySliderWidget(this);
    pelluciditySlider->hide();
    grayImageSwitch->setToggle(false);
    progress = new ProgressWidget(this);
}

void TopToolWidget::initConnections()
{
    connect(LeadButton, &QPushButton::clicked, this, &TopToolWidget::onMaterialsLeaded);
    connect(grayImageSwitch, &Zorvik::CSwitchControl::toggled, this, &TopToolWidget::onShowGrayImage,
            Qt::UniqueConnection);
    connect(PseudoColorCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TopToolWidget::onSelectPseudoColor);
    connect(pellucidityBtn, &QPushButton::clicked, this, &TopToolWidget::onShowSliderWgt);
    connect(pelluciditySlider, &PelluciditySliderWidget::signalCurValueChanged, this,
            &TopToolWidget::onPellucidityChanged);
    connect(this, &TopToolWidget::signalHandleProgress, this, &TopToolWidget::onHandleProgress,
            Qt::QueuedConnection);
    connect(this, &TopToolWidget::signalHandleOver, progress, &ProgressWidget::resetAndHide);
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
    pelluciditySlider->resize(pelluciditySlider->size().expandedTo(pelluciditySlider->minimumSizeHint()));
    const QPoint g = pellucidityBtn->mapToGlobal(QPoint(0, 0));
    const int x = g.x() - pellucidityBtn->x() + width() - pelluciditySlider->width();
    const int y = g.y() + pellucidityBtn->height() + 2;
    pelluciditySlider->move(x, y);
    pelluciditySlider->show();
}

void TopToolWidget::onPellucidityChanged(int value)
{
    pellucidityBtn->setText(pelluciditySlider->curValueText());
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->setPellucidity(manager->currentPictureId(), value);
}

void TopToolWidget::setPellucidityValue(int percent)
{
    pelluciditySlider->setCurValue(percent);
    pellucidityBtn->setText(QString::number(percent) + QLatin1Char('%'));
}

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
        PseudoColorCombo->setCurrentIndex(index);
    } else {
        // A palette outside the list shows no entry rather than one that is not drawn; choosing
        // nothing must not become a palette choice either.
        const QSignalBlocker quiet(PseudoColorCombo);
        PseudoColorCombo->setCurrentIndex(-1);
    }
    emit signalPseudoColorChanged(paletteId);
}

void TopToolWidget::onMaterialsLeaded()
{
    const QString filter = tr("*%1").arg(QStringLiteral(".jpeg"), 0, QLatin1Char(' '));
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager)
        return;
    if (!manager->pictures().empty() && !reimportQuestionAsked) {
        const int answer = AudioPubicFunc::showConfirmDialog(this, 3, tr("Do you repeat the enMsg"));
        reimportQuestionAsked = true;
        if (answer != QDialog::Accepted)
            return;
    }
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, tr("SelectUploadMaterial"), LocationsSetting::existingFolder(LocationsSetting().audioLeadPath()), filter);
    if (paths.isEmpty())
        return;
    importPaths(paths);
}

void TopToolWidget::importPaths(const QStringList &paths)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    if (!manager || paths.isEmpty())
        return;
    LocationsSetting().setAudioLeadPath(QFileInfo(paths.first()).absolutePath());
    if (paths.size() > maxImportFiles) {
        showMessage(1, tr("The number of files Msg")
                           .arg(maxImportFiles, 0, 10, QLatin1Char(' '))
                           .arg(paths.size(), 0, 10, QLatin1Char(' ')));
        return;
    }
    runImport(paths);
    const QList<AudioPicture *> loaded = m_imported;
    m_imported.clear();
    // The loaded pictures replace the old ones only when at least one file loaded: a failed
    // import leaves the workspace as it was.
    if (!loaded.isEmpty()) {
        manager->clear();
        manager->resetPictures(loaded);
        emit signalImportPicOver(true);
        showMessage(0, tr("BeAddedNMaterials").arg(int(manager->pictures().size())));
        return;
    }
    if (QFileInfo(paths.first()).absoluteFilePath().size() < longPathLength)
        showMessage(1, tr("NoExistAudioPicturesPleaseChoose"));
    else
        showMessage(1, tr("ImportingFailed") + QLatin1Char(' ') + tr("TheFilePathIsTooLong"));
    emit signalImportPicOver(!manager->pictures().empty());
}

void TopToolWidget::runImport(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    progress->total = paths.size();
    progress->text = tr("Importing...");
    progress->bar->setCustomText(progress->text);
    progress->bar->setTextPos(1);
    progress->moveToCenter();
    progress->show();
    QEventLoop loop;
    // The quit is queued to the loop, so a task that ends before exec() still ends the wait.
    QThreadPool::globalInstance()->start(QRunnable::create([this, paths, &loop] {
        m_imported = importTask(paths);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    }));
    loop.exec();
    emit signalHandleOver();
}

QList<AudioPicture *> TopToolWidget::importTask(const QStringList &paths)
{
    // The files are independent: workers take the next path in turn, and each result keeps the
    // place of its path so that the list follows the chosen order.
    std::vector<AudioPicture *> results(std::size_t(paths.size()), nullptr);
    std::atomic<int> next{0};
    QThread *guiThread = thread();
    auto work = [&] {
        for (int i = next.fetch_add(1); i < paths.size(); i = next.fetch_add(1)) {
            emit signalHandleProgress(i + 1);
            auto *picture = new AudioPicture();
            if (AudioPubicFunc::loadPictureFile(paths.at(i), picture)) {
                picture->moveToThread(guiThread);
                results[std::size_t(i)] = picture;
            } else {
                delete picture;
            }
        }
    };
    const int workers = std::max(1, std::min(int(std::thread::hardware_concurrency()), int(paths.size())));
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    QList<AudioPicture *> loaded;
    for (AudioPicture *picture : results)
        if (picture)
            loaded.append(picture);
    return loaded;
}

void TopToolWidget::onHandleProgress(int number)
{
    progress->current = number;
    progress->updateProgress();
}

void TopToolWidget::showMessage(int state, const QString &text)
{
    if (!m_message)
        m_message = new (std::nothrow) Zorvik::CNomalMessage(this);
    showWorkspaceMessage(m_message, this, state, text);
}

} // namespace Orlune

#pragma once

#include "dovran/shell/BaseWidget.h"
#include "dovran/workspace/PictureImportTask.h"

#include <QStringList>

#include <optional>

class QPushButton;

namespace Zorvik {
class CEditComboBox;
class CIconTextPushButton;
class CNomalMessage;
class CSwitchControl;
} // namespace Zorvik

namespace Orlune {

class AudioPicture;
class ElideLabel;
class PelluciditySliderWidget;
class ProgressWidget;

// The strip across the top of the analysis window: the import button and the display controls of
// the current picture (grey switch, palette, transparency). It also runs the import.
class TopToolWidget : public BaseWidget
{
    Q_OBJECT
public:
    // Makes the next import with pictures loaded ask the plain re-import question again, as at
    // start (for code that starts a run afresh, such as each test). GUI thread.
    static void resetReimportQuestion();
    // More files than this are refused in one import.
    static constexpr int maxImportFiles = 300;
    // A first path at least this long names the path length as the likely cause of a failure.
    static constexpr int longPathLength = 260;

    explicit TopToolWidget(QWidget *parent = nullptr);
    ~TopToolWidget() override;

    void updateForPicture(const QString &id);
    void setPellucidityValue(int percent);
    // Steps of the import after the file dialog: the count check, loading and the result, with
    // the skipped files named; a cancelled import changes nothing. unnamable: files beside them
    // that cannot be opened by name (ImportFileDialog::unnamableFiles), named among the skipped.
    void importPaths(const QStringList &paths, const QStringList &unnamable = QStringList());
    // How the import loads a file; AudioPubicFunc::loadPictureFile unless a test sets another.
    void setPictureLoader(PictureImportTask::Loader loader);
    // Sets or hides the four controls of the current picture.
    void setPictureControlsVisible(bool visible);

    Zorvik::CIconTextPushButton *LeadButton = nullptr;
    ElideLabel *graysImageLabel = nullptr;
    Zorvik::CSwitchControl *grayImageSwitch = nullptr;
    Zorvik::CEditComboBox *PseudoColorCombo = nullptr;
    QPushButton *pellucidityBtn = nullptr;
    // The transparency popup and the import's progress overlay, both hidden until a picture or an
    // import needs them, are made then.
    PelluciditySliderWidget *pelluciditySlider();
    ProgressWidget *progress();
    Zorvik::CNomalMessage *messageBar() const { return m_message; }

signals:
    void signalPseudoColorChanged(int paletteId);
    void signalImportPicOver(bool hasPictures);
    void signalHandleOver();
    void signalHandleProgress(int number);

public slots:
    void onSelectPseudoColor(int index);
    void onMaterialsLeaded();
    void onShowGrayImage(bool on);
    void onShowSliderWgt();

private:
    void initUi();
    void initConnections();
    // Loads the paths behind the progress overlay; nothing when the person cancelled or the
    // program quits first.
    std::optional<PictureImportTask::Result> runImport(const QStringList &paths);
    void showMessage(int state, const QString &text, const QStringList &details = QStringList());
    void onPellucidityChanged(int value);
    void onHandleProgress(int number);

    Zorvik::CNomalMessage *m_message = nullptr;
    PelluciditySliderWidget *m_pelluciditySlider = nullptr;
    ProgressWidget *m_progress = nullptr;
    PictureImportTask::Loader m_loader;
};

} // namespace Orlune

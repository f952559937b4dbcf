#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

namespace Ui {
class PictureNoteDockWidget;
}

namespace Zorvik {
class CMenu;
class CNomalMessage;
} // namespace Zorvik

namespace Orlune {
class AudioPicture;
}

// The note page of the analysis window's dock: the current picture's text annotation (read-only
// or edit mode, filled from a template of the menu) and its note (voice remark and text remark).
// Every change is written at once into the in-memory picture; nothing here writes a file. The
// page keeps the picture's id, not the picture: every write looks the picture up in the picture
// manager, so a cleared, removed or re-imported picture is never written to.
class PictureNoteDockWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxRemarkLength = 255;
    // A longer remark from a file is shown whole up to this length. Beyond it the field would lay
    // out a line without a break for minutes (a megabyte took ten under the sanitizers): the
    // remark is shown cut, read-only, with a notice, and the picture keeps it whole.
    static constexpr int kMaxShownRemarkLength = 16 * kMaxRemarkLength;

    PictureNoteDockWidget();
    ~PictureNoteDockWidget() override;

    // Shows the note of a picture; a null picture changes nothing. An annotation that cannot be
    // read shows empty, with a notice that says so; so does a remark too long to be shown whole.
    void updatePictureNote(Orlune::AudioPicture *picture);
    // The notice of an annotation that could not be read; null until one was.
    Zorvik::CNomalMessage *notice() const { return m_notice; }
    // The annotation the editor shows, printed.
    std::string currentAnnotationJson() const;

Q_SIGNALS:
    void signalCloseDock();
    void signalTextAnnotationChanged();

public Q_SLOTS:
    void onToolButtonExClicked(bool bExp);
    void onPushButtonCancelClicked();
    void onPushButtonSaveClicked();
    void onPushButtonEditClicked();
    void onPushButtonImportClicked();
    void onEditTextRemarkFinish(QString qstrText);
    void onTextRemarkChanged(QString qstrText);
    void onTemplateChanged();
    void onTextAnnotationChanged();

private:
    Orlune::AudioPicture *currentPicture() const;
    void setEditMode(bool edit);
    void onViewSizeChanged(int nHeight);
    void onTemplateChosen(const QVariant &data);
    void expandAnnotation();
    void showTextRemark(const Orlune::AudioPicture &picture);
    void showNotice(const QString &text);

    std::unique_ptr<Ui::PictureNoteDockWidget> m_ui;
    Zorvik::CMenu *m_pTemplateMenu;
    Zorvik::CNomalMessage *m_notice = nullptr;
    QString m_pictureId;
    // The remark shown is the start of a longer one: leaving the field must not store it.
    bool m_remarkCut = false;
};

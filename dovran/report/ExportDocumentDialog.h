#pragma once

#include "dovran/report/ExportFolderProbe.h"
#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <QRegularExpression>
#include <QString>
#include <memory>

class QLabel;
class QListView;
class QStandardItemModel;

namespace Zorvik {
class CBaseComboBox;
class CFixedContentLineEdit;
class CLineEdit;
class CNomalMessage;
class CPushButton;
} // namespace Zorvik

namespace Orlune {

class EntryContainer;
class LogoItemDelegate;

// Asks, before a report document is written, for the logo, the format (OpenDocument text or PDF),
// the document name and the folder; checks that the document can be written there; remembers
// format, name and folder in the user record and the logos in the settings. The caller runs it
// modally and on acceptance takes documentPath. Logos the user adds are copied into the logo
// folder (ReportLogoFolder) at once, also when the dialog is then cancelled. GUI thread only.
class ExportDocumentDialog : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    // Format codes of the format list, kept in the user record as "ReportFormat".
    enum Format { OdtFormat = 1, PdfFormat = 2 };
    // PDF output stops at this many content pages.
    static constexpr int kMaxPdfContentPages = 300;
    // A folder whose volume has no more than this many bytes free is refused.
    static constexpr qint64 kMinFreeBytes = 0x9FFFFF;
    static constexpr int kMaxNameLength = 64;

    // navigator (not owned, may be null) gives the cover title and the number of content pages.
    ExportDocumentDialog(QWidget *parent, EntryContainer *navigator);
    ~ExportDocumentDialog() override;

    // Sets the dialog title and the default document name: reportName (the name a person typed for
    // the report) when it is not blank, else the cover's last text, else the title, each followed
    // by "_" and today as yyyyMMdd. A cover text with a forbidden character is passed over; the
    // forbidden characters of a typed name or a title are replaced by "_".
    void setTitleAndDefaultName(const QString &title, const QString &reportName = QString());
    // "<folder with '/'>/<trimmed name><suffix of the format>".
    QString documentPath() const;
    // Closes the dialog as accepted only when the input passes every check.
    void accept() override;

    void setFolderProbe(ExportFolderProbe probe) { m_probe = std::move(probe); }
    // Copies the picture into the logo folder, lists it, selects it and stores it in the settings.
    // Refusals ("AddingFailed", "BeAdded") go to the message bar. True when added.
    bool addLogo(const QString &file);

    // The ten characters a document name may not hold: / \ : * ? " | < > %
    static const QRegularExpression &forbiddenCharacters();
    // Each forbidden character replaced by "_".
    static QString sanitisedName(const QString &name);

    Zorvik::CBaseComboBox *logoCombox = nullptr;
    Zorvik::CBaseComboBox *pFormatComboBox = nullptr;
    Zorvik::CLineEdit *pDocNameLineEdit = nullptr;
    Zorvik::CFixedContentLineEdit *pFilePathLineEdit = nullptr;
    Zorvik::CPushButton *addLogoBtn = nullptr;
    QStandardItemModel *logoModel() const { return m_logoModel.get(); }
    LogoItemDelegate *logoDelegate() const { return m_logoDelegate; }

public slots:
    void onExportPathSelected();
    void onAddLogo();
    // The passing message bar, centred at the top of the dialog's window; closable is not used.
    void showNormalMessage(int state, const QString &message, bool closable = false);
    void updateSettingLogoList();

signals:
    // A check refused the input; the text is shown as a tip at the field 300 ms later.
    void signalInputRefused(QWidget *field, const QString &text);

private:
    void setupUi();
    // Widens the fields, and the dialog with them, until the proposed file name and the folder
    // show whole.
    void fitFieldsToTexts();
    void init();
    void connectSignals();
    void onLogoIndexChanged(int row);
    bool checkInput();
    void refuseAt(QWidget *field, const QString &text);
    // The dialog's caution message; true when confirmed.
    bool showCaution(const QString &text, bool withCancel);
    bool openForWriting(const QString &path);
    void appendLogoRow(const QString &path, const QImage &logo);
    int formatCode() const;
    QString folder() const;
    static QString defaultFolder();

    EntryContainer *m_navigator;
    std::unique_ptr<QStandardItemModel> m_logoModel;
    // Owned by the logo combo.
    QListView *m_logoView = nullptr;
    LogoItemDelegate *m_logoDelegate = nullptr;
    Zorvik::CNomalMessage *m_message = nullptr;
    ExportFolderProbe m_probe = ExportFolderProbe::system();
};

} // namespace Orlune

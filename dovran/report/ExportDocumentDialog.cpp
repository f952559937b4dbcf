/*
 * Collects what a report export needs, namely logo, format, file name and folder, and closes as
 * accepted only once checkInput finds the target usable. The constructor builds the widgets, fills
 * them from the stored settings and connects the signals last. setTitleAndDefaultName then
 * proposes a name, and documentPath joins folder, name and suffix. The logo list has the default
 * logo in row 0 and the person's own after it; choosing, adding or removing a logo writes the
 * settings at once, while format, name and folder are stored only on acceptance.
 */
#include "dovran/report/ExportDocumentDialog.h"

#include "dovran/app/record/UserDataRecord.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/report/LogoItemDelegate.h"
#include "dovran/report/ReportLogoFolder.h"
#include "dovran/report/writer/ReportResources.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/CRegExpValidator.h"
#include "platform/zorvik/CToolTip.h"
#include "platform/zorvik/Controls.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Orlune {

namespace {

const QSize kLogoSize(128, 25);
// The dialog's size with fields of the narrowest width; it widens with its fields.
const QSize kNarrowestDialogSize(500, 290);
// Paired with the dialog size above: the 260 pixels between 500 and 240 stay constant when the
// fields widen.
const int kNarrowestFieldWidth = 240;
// A line edit's frame and inner margins beside its text, under the program's style sheet.
const int kLineEditPadding = 24;
const char *const kFolderIcon = ":/Editor/Button/Images/Button/common_folder.svg";

QLabel *rowLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFixedWidth(120);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

template <typename Field> Field *rowField(const QString &objectName, QWidget *parent)
{
    auto *field = new Field(parent);
    field->setObjectName(objectName);
    field->setFixedWidth(kNarrowestFieldWidth);
    field->setMinimumHeight(32);
    return field;
}

// Decides the format by content, so a JPEG file named .png still reads. Gives a null image when
// the file is absent or unreadable, by which init leaves out a stored logo.
QImage readPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

ExportDocumentDialog::ExportDocumentDialog(QWidget *parent, EntryContainer *navigator)
    : Zorvik::CBaseDialogWithBottom(parent), m_navigator(navigator), m_logoModel(new QStandardItemModel)
{
    ensureReportResources();
    setupUi();
    init();
    // Last, because init fills and selects logo rows: with onLogoIndexChanged connected earlier,
    // those selections would overwrite the stored logo path. The delegate connected here also
    // exists only after init.
    connectSignals();
}

ExportDocumentDialog::~ExportDocumentDialog() = default;

const QRegularExpression &ExportDocumentDialog::forbiddenCharacters()
{
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?\"|<>%]"));
    return forbidden;
}

QString ExportDocumentDialog::sanitisedName(const QString &name)
{
    // Each forbidden character becomes one underscore, so a/b:c gives a_b_c and the length stays
    // the same.
    return QString(name).replace(forbiddenCharacters(), QStringLiteral("_"));
}

void ExportDocumentDialog::setupUi()
{
    QWidget *form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("ExportDocumentDialog"));
    form->setWindowTitle(tr("ExportDocumentDialog"));
    resize(504, 176);
    logoCombox = rowField<Zorvik::CBaseComboBox>(QStringLiteral("logoCombox"), form);
    pFormatComboBox = rowField<Zorvik::CBaseComboBox>(QStringLiteral("pFormatComboBox"), form);
    pDocNameLineEdit = rowField<Zorvik::CLineEdit>(QStringLiteral("pDocNameLineEdit"), form);
    pFilePathLineEdit = rowField<Zorvik::CFixedContentLineEdit>(QStringLiteral("pFilePathLineEdit"), form);
    addLogoBtn = new Zorvik::CPushButton(form);
    addLogoBtn->setObjectName(QStringLiteral("addLogoBtn"));
    addLogoBtn->setMinimumSize(50, 32);

    auto *rows = new QVBoxLayout;
    rows->setSpacing(6);
    const std::pair<QLabel *, QWidget *> pairs[] = {
        {rowLabel(QStringLiteral("logoLable"), tr("LOGO"), form), logoCombox},
        {rowLabel(QStringLiteral("label"), tr("Report FormatName"), form), pFormatComboBox},
        {rowLabel(QStringLiteral("label_2"), tr("TheFileName"), form), pDocNameLineEdit},
        {rowLabel(QStringLiteral("label_3"), tr("LocationName"), form), pFilePathLineEdit},
    };
    for (const auto &pair : pairs) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(pair.first);
        row->addWidget(pair.second);
        rows->addLayout(row);
    }
    // The rows stand at the top, the logo choice level with the Add button, instead of spreading
    // over the height the fixed dialog leaves them.
    rows->addStretch(1);
    auto *side = new QVBoxLayout;
    side->addWidget(addLogoBtn);
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *outer = new QHBoxLayout(form);
    outer->setContentsMargins(11, 11, 11, 11);
    outer->setSpacing(6);
    outer->addLayout(rows);
    outer->addLayout(side);
    outer->addItem(new QSpacerItem(12, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void ExportDocumentDialog::init()
{
    addLogoBtn->setText(tr("AddPictureButton"));
    setFixedSize(kNarrowestDialogSize);
    SetConfirmBtnText(tr("Confirm"));
    SetCancelBtnText(tr("UndoMerge"));

    pFormatComboBox->addItem(tr("CElLgftGZHfZCkKcPt").arg(QStringLiteral("*.odt")));
    // UserRole holds the format code that is stored and compared, UserRole + 1 the suffix that
    // documentPath appends; a new format needs both.
    pFormatComboBox->setItemData(0, int(OdtFormat), Qt::UserRole);
    pFormatComboBox->setItemData(0, QStringLiteral(".odt"), Qt::UserRole + 1);
    pFormatComboBox->addItem(tr("PDF") + tr("AHbBcAzq").arg(QStringLiteral("*.pdf")));
    pFormatComboBox->setItemData(1, int(PdfFormat), Qt::UserRole);
    pFormatComboBox->setItemData(1, QStringLiteral(".pdf"), Qt::UserRole + 1);
    // findData gives -1 for a code that no row has, and the choice then stays as it is.
    const int stored = pFormatComboBox->findData(UserDataRecord().reportFormat(), Qt::UserRole);
    if (stored >= 0)
        pFormatComboBox->setCurrentIndex(stored);

    pFilePathLineEdit->setPlaceholderText(tr("SavingPath"));
    QString folder = UserDataRecord().exportReportPath();
    if (folder.isEmpty())
        folder = defaultFolder();
    pFilePathLineEdit->setText(QDir::toNativeSeparators(folder));
    pFilePathLineEdit->SetRightButtonIcon(QString::fromLatin1(kFolderIcon), QSize(24, 24));
    pFilePathLineEdit->SetRightButtonVisible(true);
    connect(pFilePathLineEdit, &QLineEdit::textChanged, this, &ExportDocumentDialog::fitFieldsToTexts);
    // The text was set before the connection, so the first fit has to be asked for.
    fitFieldsToTexts();

    m_logoView = new QListView;
    m_logoView->setIconSize(kLogoSize);
    logoCombox->setView(m_logoView);
    logoCombox->setMaxVisibleItems(6);
    logoCombox->setIconSize(kLogoSize);
    logoCombox->setModel(m_logoModel.get());

    // Has to be the first row appended, as updateSettingLogoList leaves row 0 out of the stored
    // list.
    appendLogoRow(QString::fromLatin1(kDefaultReportLogo), readPicture(QString::fromLatin1(kDefaultReportLogo)));
    const QString current = LocationsSetting().curReportLogoPath();
    // The stored list ends in a separator, so a.png|b.png| splits into two paths and an empty
    // part, which is skipped below.
    const QStringList storedLogos = LocationsSetting().allReportLogoPaths().split(QLatin1Char('|'));
    for (const QString &part : storedLogos) {
        if (part.trimmed().isEmpty())
            continue;
        const QFileInfo file(part);
        const QImage logo = readPicture(file.absoluteFilePath());
        // A logo whose file went away or no longer reads is left out; the next change of the
        // list stores only the listed ones.
        if (logo.isNull())
            continue;
        appendLogoRow(file.absoluteFilePath(), logo);
        if (current.contains(file.fileName()))
            logoCombox->setCurrentIndex(m_logoModel->rowCount() - 1);
    }
    m_logoDelegate = new LogoItemDelegate(m_logoView);
    m_logoView->setItemDelegate(m_logoDelegate);
}

void ExportDocumentDialog::connectSignals()
{
    connect(pFilePathLineEdit, &Zorvik::CFixedContentLineEdit::SignalRightButtonClicked, this,
            &ExportDocumentDialog::onExportPathSelected);
    connect(addLogoBtn, &QPushButton::clicked, this, &ExportDocumentDialog::onAddLogo);
    connect(logoCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ExportDocumentDialog::onLogoIndexChanged);
    connect(m_logoDelegate, &LogoItemDelegate::signalRemove, this, &ExportDocumentDialog::updateSettingLogoList);
    connect(this, &ExportDocumentDialog::signalInputRefused, this, [this](QWidget *field, const QString &text) {
        // The tip waits 300 ms. QPointer turns null if the field is gone by then, and with this as
        // context the call is dropped when the dialog is destroyed.
        QTimer::singleShot(300, this, [field = QPointer<QWidget>(field), text] {
            if (field)
                Zorvik::CToolTip::showText(field->mapToGlobal(QPoint(0, 0)), text, field);
        });
    });
}

void ExportDocumentDialog::appendLogoRow(const QString &path, const QImage &logo)
{
    // The aspect ratio is given up, so a square logo is squeezed into 128 by 25. Only the picture
    // in the list is affected; the path in UserRole still leads to the full file.
    const QPixmap scaled =
        QPixmap::fromImage(logo).scaled(kLogoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto *row = new QStandardItem(QIcon(scaled), QString());
    row->setData(path, Qt::UserRole);
    row->setData(scaled, Qt::UserRole + 1);
    m_logoModel->appendRow(row);
}

void ExportDocumentDialog::onLogoIndexChanged(int row)
{
    // The box reports -1 when no row is current, and the model has no item for that.
    if (row >= 0)
        LocationsSetting().setCurReportLogoPath(m_logoModel->item(row)->data(Qt::UserRole).toString());
}

void ExportDocumentDialog::updateSettingLogoList()
{
    QString paths;
    // Rebuilds the stored list from the model, so a row must be appended or removed before this
    // runs. Starts at 1 to leave out the default logo: rows default, a.png and b.png give
    // a.png|b.png|.
    for (int row = 1; row < m_logoModel->rowCount(); ++row)
        paths += m_logoModel->item(row)->data(Qt::UserRole).toString() + QLatin1Char('|');
    LocationsSetting().setAllReportLogoPaths(paths);
}

void ExportDocumentDialog::setTitleAndDefaultName(const QString &title, const QString &reportName)
{
    SetTitle(title);
    const QString today = QLatin1Char('_') + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const bool typed = !reportName.trimmed().isEmpty();
    // The date part is 9 characters, an underscore and eight digits; the text before it is cut to
    // leave room, so the date survives whole.
    QString name = sanitisedName(typed ? reportName.trimmed() : title).left(kMaxNameLength - today.size()) + today;
    const QList<EntryItem *> covers = m_navigator && !typed ? m_navigator->entryItemsOfType(CoverEntryItemType)
                                                            : QList<EntryItem *>();
    if (!covers.isEmpty() && covers.first()->pageItem()) {
        const QString coverName = covers.first()->pageItem()->lastTextUnitText() + today;
        // A cover text is taken as it is or not at all: with a forbidden character or too great a
        // length, the name made from the title stays.
        if (!coverName.contains(forbiddenCharacters()) && coverName.size() <= kMaxNameLength)
            name = coverName;
    }
    pDocNameLineEdit->setValidator(new Zorvik::CRegExpValidator(kMaxNameLength, forbiddenCharacters(), this));
    pDocNameLineEdit->setText(name);
    // Only the path field refits on textChanged, so a new name needs this call.
    fitFieldsToTexts();
}

int ExportDocumentDialog::formatCode() const { return pFormatComboBox->currentData(Qt::UserRole).toInt(); }

// The field shows native separators; callers of this method get forward slashes.
QString ExportDocumentDialog::folder() const { return QDir::fromNativeSeparators(pFilePathLineEdit->text()); }

QString ExportDocumentDialog::documentPath() const
{
    // Folder C:/reports, name plant and the ODT row give C:/reports/plant.odt. The name is trimmed
    // here as in checkInput, so both work with the same name.
    return folder() + QLatin1Char('/') + pDocNameLineEdit->text().trimmed() +
           pFormatComboBox->currentData(Qt::UserRole + 1).toString();
}

QString ExportDocumentDialog::defaultFolder()
{
    const QString folder = LocationsSetting().exportedReportPath();
    if (!QDir(folder).exists())
        qDebug().noquote() << "mkdir error " + folder;
    return folder;
}

void ExportDocumentDialog::fitFieldsToTexts()
{
    // The wider of the two texts decides for all four fields. A text of 300 pixels without margins
    // needs 324, so the dialog grows by 84 to 584.
    int needed = kNarrowestFieldWidth;
    for (const QLineEdit *field : {static_cast<QLineEdit *>(pDocNameLineEdit), static_cast<QLineEdit *>(pFilePathLineEdit)}) {
        const QMargins margins = field->textMargins();
        needed = std::max(needed, field->fontMetrics().horizontalAdvance(field->text()) + margins.left()
                                      + margins.right() + kLineEditPadding);
    }
    // Never wider than the screen: a longer folder shows whole in its tool tip.
    const QScreen *screen = window()->screen();
    // Takes off the 260 pixels beside the fields: a screen 1920 wide leaves 1660. Without a screen
    // there is no limit.
    const int room = screen ? screen->availableGeometry().width() - (kNarrowestDialogSize.width() - kNarrowestFieldWidth) : needed;
    // The lower bound is applied last, so even on a narrow screen the fields keep 240 pixels.
    const int width = std::max(kNarrowestFieldWidth, std::min(needed, room));
    for (QWidget *field : {static_cast<QWidget *>(logoCombox), static_cast<QWidget *>(pFormatComboBox),
                           static_cast<QWidget *>(pDocNameLineEdit), static_cast<QWidget *>(pFilePathLineEdit)})
        field->setFixedWidth(width);
    setFixedSize(kNarrowestDialogSize + QSize(width - kNarrowestFieldWidth, 0));
    pFilePathLineEdit->setToolTip(pFilePathLineEdit->text());
}

void ExportDocumentDialog::accept()
{
    if (checkInput())
        Zorvik::CBaseDialogWithBottom::accept();
}

void ExportDocumentDialog::refuseAt(QWidget *field, const QString &text) { emit signalInputRefused(field, text); }

// Runs the checks in order and stops at the first that fails, so one message shows at a time. The
// folder has to exist before it is probed, and an existing file is tried only after the person
// agreed to replace it.
bool ExportDocumentDialog::checkInput()
{
    // Without a navigator the count is 0, so the PDF limit does not apply. Exactly
    // kMaxPdfContentPages pages still pass.
    const int contentPages =
        m_navigator ? m_navigator->entryItemsOfType(ContentPageEntryItemType).size() : 0;
    if (formatCode() == PdfFormat && contentPages > kMaxPdfContentPages) {
        Zorvik::CModalTipDialog::ShowMessageInfo(tr("PDF Only Support 256Msg"), Zorvik::ModalTipMedium, this);
        return false;
    }
    const QString name = pDocNameLineEdit->text().trimmed();
    if (name.isEmpty()) {
        refuseAt(pDocNameLineEdit, tr("CannotBeEmpty"));
        return false;
    }
    // The validator guards typing only: a name set from outside must not lead out of the folder.
    if (name.contains(forbiddenCharacters())) {
        refuseAt(pDocNameLineEdit, tr("NameHasForbiddenCharacters"));
        return false;
    }
    if (pFilePathLineEdit->text().isEmpty()) {
        refuseAt(pFilePathLineEdit, tr("CannotBeEmpty"));
        return false;
    }
    const QString target = folder();
    // mkdir makes one level only: for C:/a/b the folder C:/a must exist. A folder made here stays
    // even if a later check refuses.
    if (!QDir(target).exists() && !QDir().mkdir(target)) {
        refuseAt(pFilePathLineEdit, tr("KUIRSmftAqGiqiBO"));
        return false;
    }
    if (!m_probe.isWritable(target)) {
        refuseAt(pFilePathLineEdit, tr("DirectoryWritesWithovNBIbbtM"));
        return false;
    }
    // Exactly kMinFreeBytes is already too little.
    if (m_probe.bytesAvailable(target) <= kMinFreeBytes) {
        refuseAt(pFilePathLineEdit, tr("InsufficientDiskSpacevbnDqtcm"));
        return false;
    }
    const QString path = documentPath();
    // The question comes up only for an existing file; a no leaves the dialog open.
    if (QFileInfo::exists(path) && !showCaution(tr("TheFileAlreadyExistselsWvfIh"), true))
        return false;
    if (!openForWriting(path))
        return false;
    // Reached only when nothing was refused, so a rejected try leaves the record untouched. The
    // next dialog's init reads format and folder back.
    UserDataRecord record;
    record.setValue(UserDataRecord::kReportName, name);
    record.setValue(UserDataRecord::kReportFormat, formatCode());
    record.setValue(UserDataRecord::kExportReportPath, target);
    return true;
}

bool ExportDocumentDialog::showCaution(const QString &text, bool withCancel)
{
    Zorvik::CModalTipDialog tip(this);
    tip.setDialogSize(Zorvik::ModalTipSmall);
    tip.setDialogModel(Zorvik::ModalTipCaution);
    tip.setContentTitle(tr("Caution"));
    tip.setContentText(text);
    tip.SetConfirmBtnVisible(true);
    tip.SetCancelBtnVisible(withCancel);
    tip.SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
    return tip.exec() != 0;
}

// The test opens the file as the export will; a file it creates goes again at once, so that an
// export that fails later leaves nothing under the report's name.
bool ExportDocumentDialog::openForWriting(const QString &path)
{
    QFile file(path);
    // Has to be asked before open, because ReadWrite creates a missing file. The same mode does
    // not truncate, so an existing report keeps its content.
    const bool existed = file.exists();
    if (file.open(QIODevice::ReadWrite)) {
        file.close();
        if (!existed)
            file.remove();
        return true;
    }
    showCaution(tr("TheFileIsOpenedPleaseCloseItAndTryAgain"), false);
    return false;
}

void ExportDocumentDialog::onExportPathSelected()
{
    QString start = folder();
    if (start.isEmpty())
        start = defaultFolder();
    const QString chosen =
        QFileDialog::getExistingDirectory(this, tr("ChooseThePathrvTIdySvPfnjVtV"), start, QFileDialog::ShowDirsOnly);
    // A cancelled choice gives an empty string and keeps the path. Setting the text also refits
    // the fields through textChanged.
    if (!chosen.isEmpty())
        pFilePathLineEdit->setText(QDir::toNativeSeparators(chosen));
}

void ExportDocumentDialog::onAddLogo()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("SelectAPicture"), QString(),
                                                      QStringLiteral("Images (*.png *.jpeg *.jpg)"));
    if (!file.isEmpty())
        addLogo(file);
}

bool ExportDocumentDialog::addLogo(const QString &file)
{
    QPixmap picture;
    bool loaded = picture.load(file);
    // If the plain load fails, each supported format is tried by name until one reads the file.
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        if (loaded)
            break;
        loaded = picture.load(file, format.constData());
    }
    QFile source(file);
    if (!loaded || !source.open(QIODevice::ReadOnly)) {
        showNormalMessage(2, tr("AddingFailed"));
        return false;
    }
    const QString logoFolder = ReportLogoFolder::path();
    // The file name is made from the picture's bytes and suffix rather than its own name, and the
    // exists test below takes a file of that name as a picture already added. path() has to end in
    // a separator, since none is put between.
    const QString target = logoFolder + ReportLogoFolder::fileNameFor(source.readAll(), QFileInfo(file).suffix());
    source.close();
    // QFile::copy does not create folders, so the folder has to be there first.
    QDir().mkpath(logoFolder);
    if (QFileInfo::exists(target)) {
        showNormalMessage(2, tr("BeAdded"));
        return false;
    }
    if (!QFile::copy(file, target)) {
        showNormalMessage(2, tr("AddingFailed"));
        return false;
    }
    QImageReader reader(target);
    reader.setDecideFormatFromContent(true);
    const QImage logo = reader.read();
    if (logo.isNull()) {
        qDebug().noquote() << reader.errorString();
        return false;
    }
    // The row is appended before the steps that depend on it: selecting the last row and
    // rebuilding the stored list.
    appendLogoRow(target, logo);
    logoCombox->setCurrentIndex(m_logoModel->rowCount() - 1);
    LocationsSetting().setCurReportLogoPath(target);
    updateSettingLogoList();
    return true;
}

void ExportDocumentDialog::showNormalMessage(int state, const QString &message, bool)
{
    if (!m_message)
        m_message = new Zorvik::CNomalMessage(this);
    m_message->setState(state);
    m_message->setMsgText(message);
    const QRect top = window()->geometry();
    // Centred on the dialog, 6 pixels below its top: a dialog at x 100, 500 wide, puts a message
    // of width 200 at x 250. The width is read after the text is set.
    m_message->customMove(top.x() + (top.width() - m_message->width()) / 2, top.y() + 6);
    m_message->show();
}

} // namespace Orlune

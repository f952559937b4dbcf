/*
 * Keeps no mode variable: the visibility of the Edit button is the mode. Button clicks and the
 * host's showViewMode() all go through showEditMode(), and isEditMode() reads the result back.
 */
#include "dovran/annotation/textAnnotationWidgetBar.h"

#include "dovran/annotation/AnnotationResources.h"
#include "ui_textAnnotationWidgetBar.h"

namespace Orlune {

textAnnotationWidgetBar::textAnnotationWidgetBar(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::textAnnotationWidgetBar>())
{
    initAnnotationResources();
    m_ui->setupUi(this);
    QIcon icon;
    icon.addFile(QStringLiteral(":/Editor/Button/Images/Button/edit.svg"), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/Editor/Button/Images/Button/edit_dis.svg"), QSize(), QIcon::Disabled);
    m_ui->pEditBtn->setIcon(icon);
    // Stays disabled until the host calls setEditEnabled(true).
    m_ui->pEditBtn->setEnabled(false);
    showEditMode(false);

    connect(m_ui->pEditBtn, &QPushButton::clicked, this, [this] {
        showEditMode(true);
        Q_EMIT signalEdit();
    });
    connect(m_ui->pSaveBtn, &QPushButton::clicked, this, [this] {
        showEditMode(false);
        Q_EMIT signalSave();
    });
    connect(m_ui->pCancelBtn, &QPushButton::clicked, this, [this] {
        showEditMode(false);
        Q_EMIT signalCancel();
    });
    // Clear is forwarded without a mode switch, so Save and Cancel stay available afterwards.
    connect(m_ui->pushButtonClear, &QPushButton::clicked, this, &textAnnotationWidgetBar::signalClear);
}

textAnnotationWidgetBar::~textAnnotationWidgetBar() = default;

// Independent of the mode: the enabled state survives hiding and showing the button.
void textAnnotationWidgetBar::setEditEnabled(bool enabled)
{
    m_ui->pEditBtn->setEnabled(enabled);
}

void textAnnotationWidgetBar::showViewMode()
{
    showEditMode(false);
}

// isVisibleTo() ignores whether the bar itself is shown; isVisible() would report edit mode for a
// hidden bar.
bool textAnnotationWidgetBar::isEditMode() const
{
    return !m_ui->pEditBtn->isVisibleTo(this);
}

void textAnnotationWidgetBar::showEditMode(bool edit)
{
    m_ui->pEditBtn->setVisible(!edit);
    m_ui->pushButtonClear->setVisible(edit);
    m_ui->pCancelBtn->setVisible(edit);
    m_ui->pSaveBtn->setVisible(edit);
}

} // namespace Orlune

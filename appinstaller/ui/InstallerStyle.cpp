/*
 * Supplies the looks that the installer's pages and dialogs share: the compiled-in resources, the
 * style sheet, the page frame and the shadow. The resources have to be registered first, since
 * installerStyleSheet lists and reads its files from the resource path.
 */
#include "appinstaller/ui/InstallerStyle.h"

#include "platform/zorvik/CFile.h"

#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

// The resources live in a static library, where the linker would drop them unless named.
static void initAppInstallerResource()
{
    // Qt requires this macro to be used outside any namespace, hence the separate global function.
    Q_INIT_RESOURCE(AppInstaller);
}

namespace appinstaller {

void initInstallerResources()
{
    initAppInstallerResource();
}

QString installerStyleSheet()
{
    const QString folder = QStringLiteral(":/AppInstaller/Appearance/Qss/");
    return Zorvik::CFile::ReadAll(QDir(folder).entryList(QDir::Files, QDir::Unsorted), folder);
}

QWidget *setUpPage(QWidget *page, const QString &title)
{
    page->setFixedSize(630, 398);
    page->setWindowTitle(title);
    auto *container = new QWidget(page);
    container->setObjectName(QStringLiteral("m_pContainerWidget"));
    container->setFixedSize(630, 398);
    return container;
}

void addInstallerShadow(QWidget *widget, int alpha, int blurRadius)
{
    // The widget takes ownership of the effect, and a later call replaces and deletes the earlier
    // one.
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, alpha));
    shadow->setBlurRadius(blurRadius);
    widget->setGraphicsEffect(shadow);
}

} // namespace appinstaller

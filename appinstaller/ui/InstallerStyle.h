#pragma once

#include <QString>

class QWidget;

namespace appinstaller {

// Registers the installer's compiled-in pictures and style sheet; call once after the application
// object exists.
void initInstallerResources();
// The installer's own style sheet, from its resource folder.
QString installerStyleSheet();
// Makes the widget one of the window's 630 x 398 pages, with the window title the given text, and
// answers the page's container: the widget that holds the page's form, named m_pContainerWidget.
QWidget *setUpPage(QWidget *page, const QString &title);
// A soft shadow around a page or a dialog body.
void addInstallerShadow(QWidget *widget, int alpha, int blurRadius);

} // namespace appinstaller

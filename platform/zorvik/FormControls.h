/*
 * Form controls on top of Qt's check box, push button and text browser; only the link button adds
 * behaviour, the other two add a class name for style sheets.
 */
#pragma once

#include "platform/zorvik/WorkspaceControls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextBrowser>

namespace Zorvik {

class CCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CCheckBox(QWidget *parent = nullptr) : QCheckBox(parent) {}
    explicit CCheckBox(const QString &text, QWidget *parent = nullptr) : QCheckBox(text, parent) {}
};

// A button drawn as a text link. Mode 1 is the underlined link look; 0 plain text.
class CLinkButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode)
public:
    explicit CLinkButton(QWidget *parent = nullptr);
    explicit CLinkButton(const QString &text, QWidget *parent = nullptr);

    // Call this rather than changing the field, since it also updates the font and repolishes;
    // writing the mode property comes here too.
    void setMode(int mode);
    int mode() const { return m_mode; }
    void setTextAlignment(Qt::Alignment alignment);

private:
    int m_mode = 0;
};

class CTextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CTextBrowser(QWidget *parent = nullptr) : QTextBrowser(parent) {}
};

} // namespace Zorvik

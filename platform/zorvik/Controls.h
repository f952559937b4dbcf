/*
 * Thin subclasses of Qt's label, button and combo box classes, which mostly just pass their
 * constructor arguments to the Qt base. Q_OBJECT gives each one a class name of its own that a
 * style sheet can select on; because of the namespace, such a selector is written Zorvik--CLabel.
 * A selector for the Qt base, such as QPushButton, still matches the subclass.
 */
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace Zorvik {

class CLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CLabel(QWidget *parent = nullptr) : QLabel(parent) {}
    explicit CLabel(const QString &text, QWidget *parent = nullptr) : QLabel(text, parent) {}
};

class CPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CPushButton(QWidget *parent = nullptr) : QPushButton(parent) {}
    explicit CPushButton(const QString &text, QWidget *parent = nullptr) : QPushButton(text, parent) {}
    // Lets the button grow with its layout instead of keeping its text width.
    void setLayoutExpand(bool expand);
};

// Its constructor sets the look, so callers need not repeat it.
class CIconPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CIconPushButton(QWidget *parent = nullptr);
};

class CRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit CRadioButton(QWidget *parent = nullptr) : QRadioButton(parent) {}
    explicit CRadioButton(const QString &text, QWidget *parent = nullptr) : QRadioButton(text, parent) {}
};

class CToolPushButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CToolPushButton(QWidget *parent = nullptr) : QToolButton(parent) {}
};

class CBaseComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CBaseComboBox(QWidget *parent = nullptr) : QComboBox(parent) {}
};

} // namespace Zorvik

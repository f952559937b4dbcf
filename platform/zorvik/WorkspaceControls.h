#pragma once

#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QSlider>

namespace Zorvik {

// Controls of the analysis workspace that add nothing to their Qt base but the class name the
// style sheets select on.

class CSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CSlider(QWidget *parent = nullptr) : QSlider(Qt::Horizontal, parent) {}
};

class CListView : public QListView
{
    Q_OBJECT
public:
    explicit CListView(QWidget *parent = nullptr) : QListView(parent) {}
};

class CEditComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CEditComboBox(QWidget *parent = nullptr) : QComboBox(parent) {}
};

class CIconTextPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CIconTextPushButton(QWidget *parent = nullptr) : QPushButton(parent) {}
};

// The library's main-action button (the accent colour of its style sheet).
class CPrimaryButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CPrimaryButton(QWidget *parent = nullptr) : QPushButton(parent) {}
    explicit CPrimaryButton(const QString &text, QWidget *parent = nullptr) : QPushButton(text, parent) {}
    // Lets the button grow with its layout instead of keeping its text width.
    void setLayoutExpand(bool expand)
    {
        setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }
};

class CDropDownTextButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CDropDownTextButton(QWidget *parent = nullptr) : QPushButton(parent) {}
};

} // namespace Zorvik

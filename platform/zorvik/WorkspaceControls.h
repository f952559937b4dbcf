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

class CPrimaryButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CPrimaryButton(QWidget *parent = nullptr) : QPushButton(parent) {}
};

class CDropDownTextButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CDropDownTextButton(QWidget *parent = nullptr) : QPushButton(parent) {}
};

} // namespace Zorvik

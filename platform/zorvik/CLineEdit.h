#pragma once

#include <QColor>
#include <QHash>
#include <QLineEdit>

class QLabel;
class QToolButton;

namespace Zorvik {

// Line edit that reports the end of editing and the loss of focus with its text.
class CLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CLineEdit(QWidget *parent = nullptr);

    // Colour roles of the field's look. Role 31 is the frame: a valid colour replaces the style
    // sheet's frame colour (1 px, solid), an invalid QColor gives the style sheet's frame back;
    // other roles are kept and answered but draw nothing.
    enum ModelColorRole { ModelColorFrame = 31 };
    void setModelColor(int role, const QColor &color);
    // The colour last given for the role; invalid before the first one.
    QColor modelColor(int role) const { return m_modelColors.value(role); }

Q_SIGNALS:
    void SignalEditingFinished(const QString &text);
    void SignalFousOut(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QHash<int, QColor> m_modelColors;
};

class CFancyLineEdit : public CLineEdit
{
    Q_OBJECT
public:
    enum Side { Left = 0, Right = 1 };
    Q_ENUM(Side)

    explicit CFancyLineEdit(QWidget *parent = nullptr) : CLineEdit(parent) {}
};

// Line edit with a fixed text (such as a unit) shown inside it at one side.
class CFixedContentLineEdit : public CFancyLineEdit
{
    Q_OBJECT
public:
    explicit CFixedContentLineEdit(QWidget *parent = nullptr);

    void SetLabelText(const QString &text, CFancyLineEdit::Side side);
    QString labelText() const;
    // A hint about what the field takes (such as its range), shown while the field is empty and
    // as the tool tip.
    void SetHintText(const QString &text);
    QString hintText() const { return placeholderText(); }
    // A button at the right end inside the field, hidden until shown; its clicks emit
    // SignalRightButtonClicked.
    void SetRightButtonIcon(const QString &iconPath, const QSize &size);
    void SetRightButtonVisible(bool visible);
    QToolButton *rightButton() const { return m_rightButton; }

Q_SIGNALS:
    void SignalRightButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLabel();

    QLabel *m_label;
    QToolButton *m_rightButton;
    Side m_side = Right;
};

} // namespace Zorvik

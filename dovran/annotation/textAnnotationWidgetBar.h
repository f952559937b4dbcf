#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class textAnnotationWidgetBar;
}

namespace Orlune {

// The buttons under the template manager's editor: Edit in view mode; Clear, Cancel and Save in
// edit mode. The bar switches its own buttons before it signals, so a handler sees the new state;
// the host does the work.
class textAnnotationWidgetBar : public QWidget
{
    Q_OBJECT
public:
    explicit textAnnotationWidgetBar(QWidget *parent = nullptr);
    ~textAnnotationWidgetBar() override;

    // Whether a template is chosen: enables the Edit button.
    void setEditEnabled(bool enabled);
    // Back to view mode without a signal (the host loaded another template).
    void showViewMode();
    bool isEditMode() const;

Q_SIGNALS:
    void signalEdit();
    void signalSave();
    void signalCancel();
    void signalClear();

private:
    void showEditMode(bool edit);

    std::unique_ptr<Ui::textAnnotationWidgetBar> m_ui;
};

} // namespace Orlune

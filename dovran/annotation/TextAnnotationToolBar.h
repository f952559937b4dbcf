#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TextAnnotationToolBar;
}

namespace Zorvik {
class CNomalMessage;
}

namespace Orlune {

// The template manager's top strip: the template counter and Import, Export and New. It keeps the
// 128-template limit for import and creation, asks for the file or the name and hands them to the
// manager, which does the file work.
class TextAnnotationToolBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxTemplates = 128;

    explicit TextAnnotationToolBar(QWidget *parent = nullptr);
    ~TextAnnotationToolBar() override;

    void setExportEnabled(bool enabled);

Q_SIGNALS:
    void signalInputNotationTemplate(QString qstrFilePath, QString qstrFileName);
    void signalOutputNotationTemplate();
    void signalNewNotationTemplate(QString qstrNotationName);

public Q_SLOTS:
    void onShowNotationTemplateNums(int iNums);

private:
    void onImport();
    void onNew();
    bool refuseAtLimit();
    void showMessage(const QString &text);

    std::unique_ptr<Ui::TextAnnotationToolBar> m_ui;
    std::unique_ptr<Zorvik::CNomalMessage> m_message;
    int m_templateCount = 0;
};

} // namespace Orlune

#pragma once

#include <QImage>
#include <QWidget>

namespace Orlune {

// A small floating window over its owner that shows one picture stretched to its size.
// Created hidden; showPicture shows it, hiding it again is the owner's business.
class PreviewPictureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewPictureWidget(QWidget *parent = nullptr);
    ~PreviewPictureWidget() override;

    // Resizes the window to 800 x 480, then, when the file loads as an image, shows it at the
    // position (screen coordinates). A file that does not load changes nothing more.
    void showPicture(const QString &path, const QPoint &position);
    QImage picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace Orlune

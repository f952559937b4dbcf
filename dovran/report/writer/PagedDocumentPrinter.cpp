/*
 * Paints a laid-out document onto a paged device, one page at a time, by sliding the document's
 * single tall canvas up under a one-page window. The caller's callback runs after each page and
 * can end the loop.
 */
#include "dovran/report/writer/PagedDocumentPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace Orlune {

bool printPagedDocument(const QTextDocument &document, QPagedPaintDevice &device,
                        const std::function<bool(int printed, int pages)> &pageDone)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const QSizeF page = document.pageSize();
    const int pages = document.pageCount();
    QPainter painter(&device);
    if (!painter.isActive() || page.isEmpty())
        return false;
    // The page of the document fills the device's page (the two scales of QTextDocument::print in one).
    painter.scale(qreal(device.width()) / page.width(), qreal(device.height()) / page.height());
    for (int index = 0; index < pages; ++index) {
        // The painter starts on the device's first page, so a new one is asked for only from the
        // second on.
        if (index > 0 && !device.newPage())
            return false;
        // With pages 1000 high, index 2 views 2000 to 3000 and shifts the painter up by 2000.
        const QRectF view(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.restore();
        if (pageDone && !pageDone(index + 1, pages))
            return false;
    }
    return true;
}

} // namespace Orlune

#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/OutputPixmap.h"

#include <QPixmap>
#include <QString>

namespace Orlune {

// The logo cell. Every logo cell shows one shared report logo: the file the user imported
// ("Logo/Logo.png" in the workstation's public folder, 246 x 48), else the built-in logo. Templates
// carry the logo as a picture entry; a logo the user imported in this run wins over theirs.
// GUI thread only (the shared logo is not locked).
class LogoItem : public ReportCellItem, public OutputPixmap
{
public:
    static constexpr int kLogoWidth = 246;
    static constexpr int kLogoHeight = 48;

    LogoItem(int unitWidth, int unitHeight, QGraphicsItem *parent = nullptr);

    bool isTypeOf(int type) const override { return type == LogoItemType || ReportCellItem::isTypeOf(type); }
    int type() const override { return LogoItemType; }
    int cellKind() const override { return 9; }
    std::string typeName() const override { return "logoCell"; }

    bool writeXml(xmlNodePtr row, ReportTemplatePackage *package) override;
    bool readXml(xmlNodePtr cell, ReportTemplatePackage *package) override;
    QDataStream &writeStream(QDataStream &stream) override;
    QDataStream &readStream(QDataStream &stream) override;

    // The shared logo (loaded from currentLogoPath on first use); the document gets the same.
    QPixmap sourcePixmap() const override { return pixmap(); }
    QPixmap displayPixmap() const override { return QPixmap(); }
    QPixmap exportPixmap() const override { return pixmap(); }
    QImage exportPicture() const override;

    QPixmap pixmap() const;
    // Imports an image file as the shared logo (scaled into 246 x 48, transparent around, stored as
    // PNG); an empty path removes the imported logo. The same path as the current one does nothing.
    // False, keeping the current logo, when the file is no image that can be read or the logo file
    // cannot be written; the reason goes to the log.
    bool setLogoFile(const QString &path);
    // Forgets the shared logo's file and deletes the imported one.
    void clearLogo();

    // Starts the shared logo afresh, as at program start: no logo imported in this run, and the
    // logo read again from the stored file (or the built-in one) when next shown. The stored file
    // is kept. For code that starts a run anew, such as each test. GUI thread.
    static void resetSharedLogo();

    static QString defaultLogoPath();
    static QString currentLogoPath();
    // Where an imported logo is stored.
    static QString storedLogoPath();

private:
    static void initLogoPath();
};

} // namespace Orlune

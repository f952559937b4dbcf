#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellItemWithLinkedPic.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/OutputPixmap.h"

namespace Orlune {

class RadiometricNameItem;

// A picture file on a report page with its file name under it. Picture types: 0 autoSelect,
// 1 commonPicType, 2 opticalAlignType, 3 opticalFullViewType (2 and 3 would show the visible-light
// picture of the linked measurement cell, which has none here). Picture paths come from templates
// and are outside input: only existing regular image files up to kMaxPictureBytes are opened.
// GUI thread only.
class PictureUnitItem : public ReportCellItemWithLinkedPic, public OutputPixmap
{
public:
    static constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

    PictureUnitItem();

    bool isTypeOf(int type) const override { return type == PictureUnitItemType || ReportCellItemWithLinkedPic::isTypeOf(type); }
    int type() const override { return PictureUnitItemType; }
    int cellKind() const override { return 8; }
    std::string typeName() const override { return "pictureCell"; }
    QSize unitSize() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    bool writeXml(xmlNodePtr row, ReportTemplatePackage *package) override;
    bool readXml(xmlNodePtr cell, ReportTemplatePackage *package) override;
    QDataStream &writeStream(QDataStream &stream) override;
    QDataStream &readStream(QDataStream &stream) override;

    QPixmap sourcePixmap() const override { return pixmap(); }
    QImage exportPicture() const override;
    QString visiblePictureName() const override;

    void setLinkedCell(RadiometricCellItem *cell) override;
    using QGraphicsItem::update;
    void update(RadiometricCellItem *cell) override;
    void subjectDestroyed(RadiometricCellItem *cell) override;

    // Loads the file into the cell (an empty picture when it cannot be read) and shows its name.
    void setPicturePath(const QString &path);
    // setPicturePath with the file already decoded (decodePictureFile of path), e.g. on a worker.
    void setDecodedPicture(const QString &path, const QImage &decoded);
    QString picturePath() const { return m_picturePath; }
    // The picture of a file, the format decided from the content; null for anything that is not an
    // existing regular file of at most kMaxPictureBytes holding a readable image. GUI thread.
    static QPixmap loadPictureFile(const QString &path);
    // loadPictureFile's picture as an image. Any thread.
    static QImage decodePictureFile(const QString &path);
    void clearPicture();
    // How refreshPicture takes the picture of a file: read now, or by a worker of the pool while the
    // copy at hand is shown (a paint never reads a file).
    enum class PictureLoading { Now, InBackground };
    // Chooses the picture again for the picture type.
    void refreshPicture(PictureLoading loading = PictureLoading::Now);
    // The file that pixmap reads; empty when it reads none.
    QString sourcePictureFile() const;
    QPixmap pixmap() const;
    // The outcome of a picture read in the background: a readable one is the cell's picture now,
    // an unreadable one clears it.
    void takeLoadedPicture(bool readable);
    // The cell's picture as far as it is at hand, never read here: null while a worker reads or
    // decodes it; the page's entry is told when it has arrived (pictureArrived).
    QPixmap pictureAtHand() const;
    // Tells the observers of the cell's content page that a picture read or decoded by a worker has
    // arrived, so that its navigator entry draws it.
    void pictureArrived();

    int pictureType() const { return m_pictureType; }
    void setPictureType(int type) { m_pictureType = type; }
    bool hasPicture() const { return m_hasPicture; }
    QString shownName() const { return m_shownName; }
    RadiometricNameItem *nameItem() const { return m_nameItem; }

    static QString pictureTypeName(int type);
    static int pictureTypeOf(const QString &name);

protected:
    // A picture cell that shows a file (types 0 and 1) asks its report scene for a file to show.
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void placeAttachedItems() override;
    // The fixed fields, the link, then (V2) the path; the path is read only when withPath.
    QDataStream &readRecord(QDataStream &stream, bool withPath);
    QDataStream &writeRecord(QDataStream &stream, bool withPath);

private:
    void showName() const;
    void takePictureFromPath(PictureLoading loading);

    int m_pictureType = 0;
    QString m_picturePath;
    bool m_hasPicture = false;
    bool m_refreshPending = false;
    RadiometricNameItem *m_nameItem = nullptr;
    mutable QString m_shownName;
};

} // namespace Orlune

#pragma once

#include <QIconEngine>
#include <QMap>
#include <QString>

class QSvgRenderer;

namespace Orlune {

// An icon drawn from SVG files that reads a file only when the icon is first drawn at a size, once
// per size, mode and state (the pixmaps are kept in QPixmapCache). Qt's own SVG icon engine reads
// each file twice when it is added and again when drawn, and its plug-in is loaded with the first
// SVG icon: a start that makes dozens of icons and draws a few paid for all of them.
// It draws what Qt's engine draws: the file's picture scaled into the size with its aspect ratio,
// the same fallback between modes and states, and the style's generated pixmap for a mode that
// has no file of its own. One difference: an icon of this engine is never null, also when its only
// file is no readable SVG (finding out would mean reading it); like Qt's, it then draws nothing.
// Add the first file to the engine itself (as icon() does): QIcon::addFile on an icon without
// files would leave this engine for Qt's. GUI thread only, as every QIcon that is drawn.
class SvgIconEngine : public QIconEngine
{
public:
    // The icon of one SVG file for every mode and state; more files can be added with QIcon::addFile.
    static QIcon icon(const QString &file);

    SvgIconEngine();
    SvgIconEngine(const SvgIconEngine &other);

    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    // Loads the file of the mode and state into the renderer, or the nearest other one as Qt's
    // engine chooses it; returns the mode of the file loaded.
    QIcon::Mode load(QSvgRenderer &renderer, QIcon::Mode mode, QIcon::State state) const;
    bool tryLoad(QSvgRenderer &renderer, QIcon::Mode mode, QIcon::State state) const;
    QString cacheKey(const QSize &size, QIcon::Mode mode, QIcon::State state) const;

    QMap<int, QString> m_files; // by mode and state
    quint64 m_serial;
};

} // namespace Orlune

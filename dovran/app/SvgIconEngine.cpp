/*
 * Keeps file names by mode and state and turns them into pixmaps on demand. paint and actualSize
 * both go through pixmap, which looks in QPixmapCache first and otherwise loads the best matching
 * file, renders it and stores the result. The cache is shared by the whole program, so each
 * engine's keys carry a serial number, renewed whenever its files change.
 */
#include "dovran/app/SvgIconEngine.h"

#include <QApplication>
#include <QAtomicInteger>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace Orlune {
namespace {

quint64 nextSerial()
{
    static QAtomicInteger<quint64> serial(0);
    return ++serial;
}

// One number for each pair: Disabled (1) with Off (1) gives 1 * 2 + 1 = 3.
int modeStateKey(QIcon::Mode mode, QIcon::State state)
{
    return int(mode) * 2 + int(state);
}

} // namespace

QIcon SvgIconEngine::icon(const QString &file)
{
    auto *engine = new SvgIconEngine;
    engine->addFile(file, QSize(), QIcon::Normal, QIcon::Off);
    return QIcon(engine);
}

SvgIconEngine::SvgIconEngine()
    : m_serial(nextSerial())
{
}

// The copy gets a serial of its own, so files added to either engine later cannot mix up their
// cached pixmaps.
SvgIconEngine::SvgIconEngine(const SvgIconEngine &other)
    : QIconEngine(other)
    , m_files(other.m_files)
    , m_serial(nextSerial())
{
}

// The size is ignored because an SVG scales to any. A second file for the same mode and state
// replaces the first.
void SvgIconEngine::addFile(const QString &fileName, const QSize &, QIcon::Mode mode, QIcon::State state)
{
    if (fileName.isEmpty())
        return;
    m_files.insert(modeStateKey(mode, state), fileName);
    m_serial = nextSerial(); // pixmaps drawn before show the files as they were
}

bool SvgIconEngine::tryLoad(QSvgRenderer &renderer, QIcon::Mode mode, QIcon::State state) const
{
    const QString file = m_files.value(modeStateKey(mode, state));
    return !file.isEmpty() && renderer.load(file);
}

QIcon::Mode SvgIconEngine::load(QSvgRenderer &renderer, QIcon::Mode mode, QIcon::State state) const
{
    if (tryLoad(renderer, mode, state))
        return mode;
    const QIcon::State otherState = state == QIcon::On ? QIcon::Off : QIcon::On;
    if (mode == QIcon::Disabled || mode == QIcon::Selected) {
        const QIcon::Mode otherMode = mode == QIcon::Disabled ? QIcon::Selected : QIcon::Disabled;
        // The order decides which file stands in. With just a Normal/Off file, a request for
        // Disabled/Off misses its own file, hits the first entry here and returns Normal, which
        // tells pixmap to have the style grey it. A file that fails to load is passed over like a
        // missing one.
        const std::pair<QIcon::Mode, QIcon::State> order[] = {
            {QIcon::Normal, state}, {QIcon::Active, state}, {mode, otherState}, {QIcon::Normal, otherState},
            {QIcon::Active, otherState}, {otherMode, state}, {otherMode, otherState}};
        for (const auto &[tryMode, tryState] : order)
            if (tryLoad(renderer, tryMode, tryState))
                return tryMode;
    } else {
        const QIcon::Mode otherMode = mode == QIcon::Normal ? QIcon::Active : QIcon::Normal;
        const std::pair<QIcon::Mode, QIcon::State> order[] = {
            {otherMode, state}, {mode, otherState}, {otherMode, otherState}, {QIcon::Disabled, state},
            {QIcon::Selected, state}, {QIcon::Disabled, otherState}, {QIcon::Selected, otherState}};
        for (const auto &[tryMode, tryState] : order)
            if (tryLoad(renderer, tryMode, tryState))
                return tryMode;
    }
    // Nothing loaded; the caller learns that from renderer.isValid(), not from this mode.
    return mode;
}

QString SvgIconEngine::cacheKey(const QSize &size, QIcon::Mode mode, QIcon::State state) const
{
    return QStringLiteral("orlune_svgicon_%1_%2x%3_%4").arg(m_serial).arg(size.width()).arg(size.height())
        .arg(modeStateKey(mode, state));
}

QPixmap SvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap pixmap;
    const QString key = cacheKey(size, mode, state);
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QSvgRenderer renderer;
    const QIcon::Mode loaded = load(renderer, mode, state);
    if (!renderer.isValid())
        return pixmap;
    // A 24 x 24 picture asked for at 32 x 16 is drawn at 16 x 16.
    QSize drawn = renderer.defaultSize();
    if (!drawn.isNull())
        drawn.scale(size, Qt::KeepAspectRatio);
    if (drawn.isEmpty())
        return pixmap;
    QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is made transparent before drawing.
    image.fill(0);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    pixmap = QPixmap::fromImage(image);
    // The picture came from another mode's file, so the style derives the look of the wanted mode.
    // Normal needs no such change, and without a QApplication there is no style to ask.
    if (loaded != mode && mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        if (!generated.isNull())
            pixmap = generated;
    }
    // Stored under the requested mode, not the loaded one, so the fallback search is not repeated
    // while the entry lasts.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QSize SvgIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    const QPixmap drawn = pixmap(size, mode, state);
    return drawn.isNull() ? QSize() : drawn.size();
}

void SvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // The pixmap is made in device pixels: a 16 x 16 rectangle at ratio 2 gets a 32 x 32 pixmap
    // and stays sharp.
    QSize size = rect.size();
    if (painter->device())
        size *= painter->device()->devicePixelRatioF();
    painter->drawPixmap(rect, pixmap(size, mode, state));
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("svg");
}

QIconEngine *SvgIconEngine::clone() const
{
    return new SvgIconEngine(*this);
}

} // namespace Orlune

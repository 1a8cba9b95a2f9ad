/*
 * Turns a skin picture's path into a decoded pixmap and keeps the result until clear(), choosing a
 * double-resolution twin when the ratio asks for one. pixmap() looks in the cache first, then
 * tries the twin and falls back to the plain file, using a prefetched image where there is one.
 * The drawing helpers take logical pixels and convert them to the picture's own, so callers need
 * not know which file was loaded.
 */
#include "controls/SkinPixmaps.h"

#include "controls/PicturePrefetch.h"
#include "device/LogCategories.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <optional>

namespace {

// Keyed by the path the caller asked for, even when the pixmap came from the twin.
QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

QRect toDevice(const QPixmap &picture, const QRect &logical)
{
    const qreal ratio = picture.devicePixelRatio();
    if (ratio == 1.0)
        return logical;
    // At ratio 2 the logical part (0, 20, 30x10) becomes (0, 40, 60x20).
    return QRect(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
                 qRound(logical.width() * ratio), qRound(logical.height() * ratio));
}

// Takes the picture a prefetch thread decoded, else decodes the file here.
bool load(QPixmap &picture, const QString &file)
{
    // A prefetched image that is null counts as a failure; the same file is not decoded again
    // here.
    if (std::optional<QImage> image = PicturePrefetch::take(file)) {
        picture = QPixmap::fromImage(std::move(*image));
        return !picture.isNull();
    }
    return picture.load(file);
}

} // namespace

int SkinPixmaps::pictureRatio()
{
    // Stays false when the variable is unset or not a whole number, and the screens decide then.
    bool set = false;
    const int forced = qEnvironmentVariableIntValue("KX460_PICTURE_RATIO", &set);
    if (set)
        return forced >= 2 ? 2 : 1;
    qreal highest = 1.0;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        for (const QScreen *screen : QGuiApplication::screens())
            highest = std::max(highest, screen->devicePixelRatio());
    }
    // A fractional ratio counts as well: a screen at 1.25 loads the twins.
    return highest > 1.0 ? 2 : 1;
}

QString SkinPixmaps::twinPath(const QString &path, int ratio)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder, as in "skin.a/knob"; such a path has no
    // extension and comes back unchanged.
    if (ratio <= 1 || dot <= path.lastIndexOf(QLatin1Char('/')))
        return path;
    return path.left(dot) + QStringLiteral("@%1x").arg(ratio) + path.mid(dot);
}

QString SkinPixmaps::fileFor(const QString &path)
{
    const int ratio = pictureRatio();
    const QString twin = twinPath(path, ratio);
    return ratio > 1 && QFile::exists(twin) ? twin : path;
}

QPixmap SkinPixmaps::pixmap(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    auto &pictures = cache();
    const auto found = pictures.constFind(path);
    if (found != pictures.constEnd())
        return *found;
    QPixmap picture;
    const int ratio = pictureRatio();
    const QString twin = twinPath(path, ratio);
    // A twin that exists but cannot be decoded falls through to the plain file, which keeps a
    // ratio of 1.
    if (ratio > 1 && QFile::exists(twin) && load(picture, twin))
        picture.setDevicePixelRatio(ratio);
    else
        load(picture, path);
    if (picture.isNull())
        qCWarning(lcSkin) << "picture not found or unreadable:" << path;
    // A null picture is stored too, so a missing file is neither searched for nor reported again
    // until clear().
    pictures.insert(path, picture);
    return picture;
}

void SkinPixmaps::clear()
{
    cache().clear();
}

QSize SkinPixmaps::size(const QPixmap &picture)
{
    return picture.deviceIndependentSize().toSize();
}

void SkinPixmaps::drawPart(QPainter *painter, const QPoint &at, const QPixmap &picture,
                           const QRect &source)
{
    // The target keeps the logical size while the source is in the picture's own pixels.
    painter->drawPixmap(QRectF(at, source.size()), picture, QRectF(toDevice(picture, source)));
}

QPixmap SkinPixmaps::part(const QPixmap &picture, const QRect &source)
{
    QPixmap copy = picture.copy(toDevice(picture, source));
    copy.setDevicePixelRatio(picture.devicePixelRatio());
    return copy;
}

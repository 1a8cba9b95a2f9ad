#include "controls/SkinPixmaps.h"

#include "device/LogCategories.h"

#include <QHash>

namespace {

QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

QPixmap SkinPixmaps::pixmap(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    auto &pictures = cache();
    const auto found = pictures.constFind(path);
    if (found != pictures.constEnd())
        return *found;
    QPixmap picture(path);
    if (picture.isNull())
        qCWarning(lcSkin) << "picture not found or unreadable:" << path;
    pictures.insert(path, picture);
    return picture;
}

void SkinPixmaps::clear()
{
    cache().clear();
}

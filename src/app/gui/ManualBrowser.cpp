/*
 * Looks up a chapter's picture in two stages: the base class is asked first, and a result that
 * yields no image sends the bare file name to the resource folders. Resources of other types pass
 * through unchanged.
 */
#include "app/ManualBrowser.h"

#include <QFileInfo>
#include <QImage>
#include <QTextDocument>

namespace {

// Keeps the proportions, so 1440 x 900 becomes 720 x 450; narrower pictures are not enlarged.
QImage fitted(const QImage &image)
{
    return image.width() > ManualBrowser::kMaxPictureWidth
        ? image.scaledToWidth(ManualBrowser::kMaxPictureWidth, Qt::SmoothTransformation)
        : image;
}

} // namespace

QVariant ManualBrowser::loadResource(int type, const QUrl &name)
{
    const QVariant found = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource)
        return found;
    QImage image;
    // Bytes that do not decode leave the image null, so the folders below are still tried.
    if (found.typeId() == QMetaType::QImage)
        image = found.value<QImage>();
    else if (found.isValid())
        image.loadFromData(found.toByteArray());
    const QString file = QFileInfo(name.path()).fileName();
    for (const char *folder : {":/manual/pictures/", ":/images/"}) {
        if (!image.isNull())
            break;
        image.load(QLatin1String(folder) + file);
    }
    return image.isNull() ? found : QVariant(fitted(image));
}

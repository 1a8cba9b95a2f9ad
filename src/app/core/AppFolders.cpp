#include "AppFolders.h"

#include "app/PreferenceKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace NS_KXUtilities {

QString documentsFolder()
{
    // The platform names the folder (XDG user dirs, else ~/Documents) even
    // when it does not exist; a dialog started there would take its last
    // component for a file name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        return QDir::homePath();
    return QDir::toNativeSeparators(documents);
}

QString appDataFolder()
{
    const QString suffix = QStringLiteral("/%1/").arg(QLatin1String(PreferenceKeys::kOrganisation))
        + QLatin1String(PreferenceKeys::kFamilyApplication);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString result = base.isEmpty()
        ? QDir::homePath() + QStringLiteral("/Application Data") + suffix
        : base + suffix;
    makePath(result);
    return result;
}

bool makePath(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    if (cleaned.isEmpty())
        return false;
    if (QFileInfo(cleaned).isDir())
        return true;
    QDir dir;
    for (qsizetype slash = cleaned.indexOf(QLatin1Char('/')); slash >= 0;
         slash = cleaned.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString level = cleaned.left(slash);
        if (!level.isEmpty())
            dir.mkdir(level);
    }
    return dir.mkdir(cleaned) || QFileInfo(cleaned).isDir();
}

} // namespace NS_KXUtilities

#pragma once

#include <QString>

namespace NS_KXUtilities {

// The user's documents folder (where file dialogs start); the home folder when
// the platform names none or the folder it names does not exist.
QString documentsFolder();

// The application-data folder shared by the editor family:
// <generic data location>/Varnak/RU Daviza (home/Application Data/... when
// there is no data location). Created when missing; the path is returned even
// when it cannot be created.
QString appDataFolder();

// Creates the folder and every missing folder above it; true when it exists.
bool makePath(const QString &path);

} // namespace NS_KXUtilities

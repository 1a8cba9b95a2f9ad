#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The update check's settings, read from the editor's preferences (MySettings)
// each time they are needed, and the names of the machine-wide records the
// installers write.
namespace UpdateSettings {

// Preferences (MySettings).
// Base address of the update server, scheme included.
inline constexpr char kServerKey[] = "UpdateServer";
inline constexpr char kServerDefault[] = "https://update.varnak.example";
// Public Ed25519 keys (Base64 of 32 bytes) that may sign a program fetched by
// the update; a list, so a new key can be published before the old one goes.
inline constexpr char kSigningKeysKey[] = "UpdateSigningKeys";
// Program that starts an installer with administrator rights when the user is
// not root.
inline constexpr char kElevationKey[] = "UpdateElevationCommand";
inline constexpr char kElevationDefault[] = "pkexec";
// The update document is a few kilobytes: a longer answer is refused.
inline constexpr qint64 kMaxDocumentBytes = qint64(1) << 20;

// Path of the update document on the server.
inline constexpr char kDocumentPath[] = "/shared/xml/KX460.xml";

// Machine-wide records (system scope, organisation "Varnak") of the installed
// application and driver; the driver's is its installation record, where the
// version sits in the group "env".
inline constexpr char kApplicationRecord[] = "Quellmar KX460 Applications";
inline constexpr char kVersionValue[] = "version";
inline constexpr char kDriverVersionValue[] = "env/version";

QString server();
// The document's address: the server's base address with its path.
QString documentAddress();
QList<QByteArray> signingKeys();
QString elevationCommand();

} // namespace UpdateSettings

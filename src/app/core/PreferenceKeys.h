#pragma once

#include <QString>

// Every key the editor reads or writes in its preference stores, with the
// defaults a reader uses when a key is missing.
namespace PreferenceKeys {

inline constexpr char kOrganisation[] = "Varnak";
// The editor's own store (MySettings).
inline constexpr char kApplication[] = "ctrlDesk KX460";
// The store shared by the editor family (FamilySettings).
inline constexpr char kFamilyApplication[] = "RU Daviza";

// A window position; kNoPosition means "let the window system place it".
inline constexpr char kX[] = "x";
inline constexpr char kY[] = "y";
inline constexpr int kNoPosition = 2147483647;

// Folder of the last scene file opened or saved (absolute); missing: documents.
inline constexpr char kWorkingFolder[] = "WorkingFolder";
// Download folder of the update dialog; empty: documents folder + "Downloads".
inline constexpr char kDownload[] = "download";

// Effect editor windows: group "FX", subgroup "FX<type>" or "ORBZ" (the reverb
// window), keys "x", "y" and "WorkingFolder<n>".
inline constexpr char kFxGroup[] = "FX";
inline constexpr char kReverbSubgroup[] = "ORBZ";
inline QString fxSubgroup(int effectType)
{
    return QStringLiteral("FX%1").arg(effectType);
}
inline QString fxWorkingFolderKey(int number)
{
    return QStringLiteral("WorkingFolder%1").arg(number);
}

// The window zoom in percent (100, 125, 150, 175, 200); missing: the step
// nearest the screen's own scale. The zoom the stored window positions were
// taken at (missing: 100), and the chosen step and screen of the last notice
// that the chosen zoom does not fit.
inline constexpr char kZoom[] = "Zoom";
inline constexpr char kZoomOfPositions[] = "ZoomOfPositions";
inline constexpr char kZoomNotice[] = "ZoomNotice";

// The remote-control service: on for this computer (loopback) by default; the
// local network only when the user switches it on. Ports of the OSC (UDP) and
// phone-page (HTTP and WebSocket) servers.
inline constexpr char kRemoteControl[] = "RemoteControl";
inline constexpr bool kRemoteControlDefault = true;
inline constexpr char kRemoteNetwork[] = "RemoteNetwork";
inline constexpr bool kRemoteNetworkDefault = false;
// With the local network on: the address to listen on (every interface by default).
inline constexpr char kRemoteNetworkAddress[] = "RemoteNetworkAddress";
inline constexpr char kRemoteNetworkAddressDefault[] = "0.0.0.0";
inline constexpr char kRemoteOscPort[] = "RemoteOscPort";
inline constexpr int kRemoteOscPortDefault = 9460;
inline constexpr char kRemoteHttpPort[] = "RemoteHttpPort";
inline constexpr int kRemoteHttpPortDefault = 8460;

// Family store: 0 turns the device link's recovery off (no mask, no
// re-initialisation); set outside the program.
inline constexpr char kUseDriver[] = "useDriver";
inline constexpr int kUseDriverDefault = 1;
// Family store: the prefix of the arbitration objects' names, shared by every
// program of the family. The environment variable overrides it (tests).
inline constexpr char kDevicePrefix[] = "DevicePrefix";
inline constexpr char kDevicePrefixDefault[] = "com.varnak.kx460";
inline constexpr char kDevicePrefixEnvironment[] = "KX460_DEVICE_PREFIX";

} // namespace PreferenceKeys

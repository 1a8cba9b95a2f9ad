#pragma once

#include <QString>

// Starts the driver's control panel: the program "vqusb_cp" in the folder
// that the driver's installation records as "Path" in the system-scope
// settings of organisation "Varnak", application "Varnak Quellmar USB Driver".
namespace ControlPanelLauncher {

inline constexpr char kOrganisation[] = "Varnak";
inline constexpr char kApplication[] = "Varnak Quellmar USB Driver";
inline constexpr char kPathKey[] = "Path";
inline constexpr char kProgram[] = "vqusb_cp";

// The recorded folder followed directly by "vqusb_cp" (the recorded folder
// ends with a separator), or an empty text when no folder is recorded.
QString programPath();

// Starts the program detached, without arguments. False when no folder is
// recorded (nothing is started then, not even a program of that name found
// elsewhere) or when the program cannot be started.
bool start();

} // namespace ControlPanelLauncher

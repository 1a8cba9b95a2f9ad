#pragma once

class QApplication;
class QPalette;

// The application-wide look that goes with the skin: the Fusion style with a dark
// palette in the panel's colours, so that everything the program does not draw itself
// (message boxes, file dialogs, tool tips, menus, scroll bars of stock widgets) sits on
// the same dark surface as the mixer instead of the light default.
namespace SkinLook {

QPalette palette();
// Sets the style and the palette on the application. Call once, after the application
// object exists and before the first window is built.
void apply(QApplication &application);

} // namespace SkinLook

#pragma once

#include <QColor>
#include <QString>

// The colours of the panel. One dark anodised surface, black wells for everything that
// shows a value, and a small set of lamp colours for lit keys.
namespace SkinColours {

inline constexpr QColor kPanelTop(54, 55, 59);
inline constexpr QColor kPanelBottom(40, 41, 44);
inline constexpr QColor kPanelDark(30, 31, 33);
inline constexpr QColor kWell(13, 13, 14);
inline constexpr QColor kWellShadow(4, 4, 5);
inline constexpr QColor kEdgeLight(86, 88, 93);
inline constexpr QColor kEdgeDark(10, 10, 11);
// Caption colours are bright enough for a 4.5:1 contrast on every panel shade.
inline constexpr QColor kCaption(196, 198, 202);
inline constexpr QColor kCaptionDim(170, 172, 177);
inline constexpr QColor kTitle(226, 228, 231);
inline constexpr QColor kAccent(16, 155, 190); // the program's highlight blue
inline constexpr QColor kAccentBright(72, 200, 235);
inline constexpr QColor kScaleMark(170, 172, 177);
inline constexpr QColor kZeroMark(236, 190, 70);

inline constexpr QColor kKeyFace(70, 72, 77);
inline constexpr QColor kKeyFaceLow(50, 51, 55);
inline constexpr QColor kKeyText(222, 224, 228);
inline constexpr QColor kKeyDisabledFace(52, 52, 52);
inline constexpr QColor kKeyDisabledText(96, 96, 96);

// Lamp colour of a lit key by its name in the picture table.
inline QColor lamp(const QString &name)
{
    if (name == QLatin1String("red"))
        return QColor(238, 58, 46);
    if (name == QLatin1String("yellow"))
        return QColor(250, 212, 48);
    if (name == QLatin1String("green"))
        return QColor(84, 218, 96);
    if (name == QLatin1String("amber"))
        return QColor(255, 152, 36);
    return QColor(40, 178, 232); // blue
}

} // namespace SkinColours

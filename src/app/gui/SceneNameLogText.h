#pragma once

#include <QByteArray>
#include <QString>

// What a second start (or anyone else) sent to the scene-name socket, made safe
// for the log: readable UTF-8 stays as it is; control and format characters,
// bytes that are not UTF-8 and the backslash are written as escapes (\x1b,
// \u{202e}, \\), so that no message can add lines, colours or a reversed text
// to the log.
namespace SceneNameLogText {

QString escaped(const QByteArray &bytes);

} // namespace SceneNameLogText

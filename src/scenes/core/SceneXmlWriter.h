#pragma once

#include "scenes/SceneEntry.h"

#include <optional>

class QXmlStreamWriter;
struct SettingValues;
class QPoint;

// Writes the scene elements shared by the scene file and the settings file,
// and the whole scene file. Byte blocks go out as Base64 (standard alphabet,
// "=" padding, no line breaks); numbers in decimal.
class SceneXmlWriter
{
public:
    explicit SceneXmlWriter(QXmlStreamWriter &writer) : m_writer(writer) {}

    // Declaration, "<!DOCTYPE KX460>", "KX460File" with "Header", "Version",
    // "SceneData", and "CurrentScene" and "CurrentData" when `live` exists.
    // Turns on the automatic formatting (four spaces per level).
    void writeSceneFile(const SceneList &scenes, int currentScene,
                        const std::optional<SceneEntry> &live);
    // One "Scene" for each of slots 1..20 that is not empty, in slot order.
    void writeSceneData(const SceneList &scenes);
    // Nothing for an empty entry.
    void writeScene(const SceneEntry &entry);
    // "CurrentScene" and "CurrentData" (from `live`); nothing without `live`.
    void writeCurrent(int currentScene, const std::optional<SceneEntry> &live);
    // "View", "OrbZ", "MouseControl", "Layout" and "FX0" of the settings file.
    void writeSettingValues(const SettingValues &values);

    static QString base64(const QByteArray &bytes);

private:
    // The state's Base64 text directly after the start tag, then the three
    // children (and the names, when the entry has them); the caller has written the start tag and
    // its attributes.
    void writeContent(const SceneEntry &entry, const QString &stateText);
    void writeOptionalNumber(const QString &name, int value);
    void writeBlock(const QString &name, int count, const QByteArray &bytes);
    void writePosition(const QString &name, const QPoint &pos);

    QXmlStreamWriter &m_writer;
};

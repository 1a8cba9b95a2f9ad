#pragma once

// Hand-made scene-file texts for the reading tests.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace SceneFileText {

// A scene file around the given "SceneData" content and what follows it.
inline QByteArray document(const QString &sceneData, const QString &afterSceneData = QString())
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE KX460>\n"
               "<KX460File>\n    <Header>KX460 File</Header>\n    <Version>1.1.0</Version>\n"
               "    <SceneData>%1</SceneData>%2\n</KX460File>\n")
        .arg(sceneData, afterSceneData)
        .toUtf8();
}

inline QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// A complete "Scene" with a 3-byte state and the three children as written.
inline QString scene(const QString &no, const QString &name,
                     const QString &size = QStringLiteral("3"))
{
    return QStringLiteral("<Scene No=\"%1\" name=\"%2\" sz=\"%3\" cvtSz=\"4\">AQID"
                          "<MuteStatus ChSz=\"0\" OutChSz=\"0\"></MuteStatus>"
                          "<FxInsPosStatus ChSz=\"0\"></FxInsPosStatus>"
                          "<ChFxTypeStatus ChSz=\"0\"></ChFxTypeStatus></Scene>")
        .arg(no, name, size);
}

inline QString scene(int no, const QString &name, const QString &size = QStringLiteral("3"))
{
    return scene(QString::number(no), name, size);
}

inline bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

inline QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace SceneFileText

#pragma once

#include <QString>

class QWidget;

// The online update's message boxes (title "ctrlDesk KX460", one OK button)
// and the texts they show more than once. The boxes show their text as plain
// text: much of it (names, paths, error texts) comes from a server.
namespace UpdateMessages {

QString internetError();
QString networkError();
QString latestVersion();
QString downloadCompleted();
QString diskFull();
// A package or document address whose last path component names no file.
QString noFileName(const QString &address);
// A server-given file name that would make a hidden file.
QString hiddenFileName(const QString &name);
// An archive that holds nothing the update could start.
QString noProgram(const QString &archive);

void information(QWidget *parent, const QString &text);
void warning(QWidget *parent, const QString &text);
void critical(QWidget *parent, const QString &text);

} // namespace UpdateMessages

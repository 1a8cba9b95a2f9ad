#pragma once

#include <QString>

class QWidget;

// The online update's message boxes (title "ctrlDesk KX460", one OK button)
// and the texts they show more than once.
namespace UpdateMessages {

QString internetError();
QString networkError();
QString latestVersion();
QString downloadCompleted();

void information(QWidget *parent, const QString &text);
void warning(QWidget *parent, const QString &text);
void critical(QWidget *parent, const QString &text);

} // namespace UpdateMessages

/*
 * Supplies the online update's repeated texts and shows a given text in a message box. The text
 * functions look up the translation at each call, so a newly installed translator applies from the
 * next call on. The three public box functions differ only in the icon they pass to one shared
 * helper.
 */
#include "update/UpdateMessages.h"

#include "app/MyMessageBox.h"

#include <QCoreApplication>

namespace UpdateMessages {

QString internetError()
{
    return QCoreApplication::translate(
        "ConfirmUpdate",
        "Internet connection error. Check that your computer is correctly "
        "connected to the Internet, or try again after a while.");
}

QString networkError()
{
    // Context and source text together form the lookup key, so changing either one loses the
    // existing translation and shows the English text.
    return QCoreApplication::translate("Downloader",
                                       "Network error.\nCheck that your computer is correctly "
                                       "connected to the Internet, or try again after a while.");
}

QString latestVersion()
{
    return QCoreApplication::translate("ConfirmUpdate", "Your software is the latest version.");
}

QString downloadCompleted()
{
    return QCoreApplication::translate("ConfirmUpdate", "Download completed.");
}

namespace {
void show(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    MyMessageBox box(parent, icon, text, QMessageBox::Ok);
    box.run();
}
} // namespace

void information(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Information, text);
}
void warning(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Warning, text);
}
void critical(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Critical, text);
}

} // namespace UpdateMessages

/*
 * Supplies the translated texts of the online update and shows them in modal-style boxes that
 * differ only in their icon. The text functions just build strings; information(), warning() and
 * critical() pass theirs to one local helper, which sets up and runs the box.
 */
#include "update/UpdateMessages.h"

#include "app/MyMessageBox.h"

#include <QCoreApplication>

namespace UpdateMessages {

QString internetError()
{
    // The context name and the English text together form the key of the translation lookup, so
    // changing either one loses the existing translation.
    return QCoreApplication::translate(
        "ConfirmUpdate",
        "Internet connection error. Check that your computer is correctly "
        "connected to the Internet, or try again after a while.");
}

QString networkError()
{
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

QString diskFull()
{
    return QCoreApplication::translate("Downloader", "Disk is full.");
}

QString noFileName(const QString &address)
{
    // The address is filled in after the lookup, since the lookup needs the unchanged source text
    // with its %1.
    return QCoreApplication::translate("Downloader",
                                       "The address %1 names no file, so nothing was saved.")
        .arg(address);
}

QString hiddenFileName(const QString &name)
{
    return QCoreApplication::translate(
               "Downloader",
               "The server named the file \"%1\". A name that starts with a dot makes a "
               "hidden file, so nothing was saved.")
        .arg(name);
}

QString noProgram(const QString &archive)
{
    return QCoreApplication::translate(
               "UnzipAction", "The file %1 holds no program to install, so nothing was installed.")
        .arg(archive);
}

namespace {
void show(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    MyMessageBox box(parent, icon, text, QMessageBox::Ok);
    // Must be set before the box runs: under Qt's automatic format a name such as "<b>tools</b>"
    // would appear as bold "tools" instead of as written.
    box.setTextFormat(Qt::PlainText);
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

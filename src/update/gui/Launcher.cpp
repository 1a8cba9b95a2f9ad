/*
 * Holds the steps an install action shares: ask the user, check the signature, report the outcome.
 * confirm() and verify() report false themselves when they fail, so a caller just stops; on
 * success they report nothing and leave that to the caller.
 */
#include "update/Launcher.h"

#include "app/MyMessageBox.h"
#include "device/LogCategories.h"
#include "update/SignatureCheck.h"
#include "update/UpdateMessages.h"
#include "update/UpdateSettings.h"

#include <QPushButton>

Launcher::Launcher(QWidget *parent, const QString &program, const QMap<int, int> &groups)
    : m_parent(parent), m_program(program), m_groups(groups)
{}

bool Launcher::confirm(const QString &text, Qt::TextFormat format)
{
    MyMessageBox box(m_parent, QMessageBox::NoIcon, text, QMessageBox::Ok | QMessageBox::Cancel,
                     QMessageBox::Ok);
    box.setTextFormat(format);
    box.button(QMessageBox::Ok)->setText(tr("Continue"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    // For end-to-end checks and field diagnosis, as the about view's lines.
    qCInfo(lcState, "kx460-update confirm %s", qPrintable(m_program));
    // Line breaks are written as a backslash and n, which keeps the text on one log line.
    qCInfo(lcState, "kx460-update confirm-text %s",
           qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
    if (box.run() == QMessageBox::Ok)
        return true;
    report(false);
    return false;
}

bool Launcher::verify()
{
    const SignatureCheck::Result result =
        SignatureCheck::verifyFile(m_program, UpdateSettings::signingKeys());
    if (result == SignatureCheck::Result::Valid)
        return true;
    UpdateMessages::critical(m_parent, SignatureCheck::describe(result, m_program));
    report(false);
    return false;
}

void Launcher::report(bool ok)
{
    if (m_reported)
        return;
    // Set before the signal goes out, so a receiver that leads back here finds the step already
    // reported.
    m_reported = true;
    emit finished(ok);
}

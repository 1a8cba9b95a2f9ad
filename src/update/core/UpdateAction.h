#pragma once

#include <QObject>

// One step of the online update after the dialog: a download, the unpacking
// or an install. The step reports once through finished(bool), true when it
// succeeded; the update check runs the steps and disposes of them.
class UpdateAction : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void start() = 0;

signals:
    void finished(bool ok);
};

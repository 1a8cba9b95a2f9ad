#pragma once

#include <QHash>
#include <QSize>
#include <QString>

// One line of the picture table: a picture, its size, its rows and how it is drawn.
struct PictureSpec {
    QString name;   // file name under ":/images/"
    int width = 0;  // at scale 1
    int height = 0; // all rows together, at scale 1
    int rows = 1;
    QString painter; // drawing routine
    QHash<QString, QString> options;
    QString shows; // what the picture shows

    int rowHeight() const { return rows > 0 ? height / rows : height; }
    QString option(const QString &key, const QString &fallback = QString()) const
    {
        return options.value(key, fallback);
    }
    int intOption(const QString &key, int fallback) const
    {
        bool ok = false;
        const int v = options.value(key).toInt(&ok);
        return ok ? v : fallback;
    }
};

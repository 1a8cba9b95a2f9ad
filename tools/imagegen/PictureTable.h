#pragma once

#include "PictureSpec.h"

#include <QList>
#include <QString>

// Reads the picture table (pictures.table): one picture per line, fields separated by "|",
// "#" starts a comment line.
class PictureTable
{
public:
    // Returns false and fills errorText when the file cannot be read or a line is malformed.
    bool load(const QString &path, QString *errorText);
    bool parse(const QString &text, QString *errorText);

    const QList<PictureSpec> &pictures() const { return m_pictures; }
    const PictureSpec *find(const QString &name) const;

private:
    QList<PictureSpec> m_pictures;
};

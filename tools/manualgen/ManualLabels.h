#pragma once

#include <QString>

// Draws a labelled picture for the manual: a part of a screenshot, enlarged,
// with a numbered mark beside it for each part the labels file names and a
// line from the mark to the part. Labels file: "crop LEFT TOP WIDTH HEIGHT",
// then "NUMBER X Y MARK_Y" a line (points in the crop); '#' starts a comment.
class ManualLabels
{
public:
    static bool draw(const QString &labelsPath, const QString &picturePath, const QString &outPath,
                     QString *error);
};

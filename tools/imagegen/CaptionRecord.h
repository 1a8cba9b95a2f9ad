#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

// One caption as it was drawn: where its letters landed and what lay under them, so that
// legibility can be judged from the finished picture.
struct CaptionRecord {
    QString picture;
    int row = 0;
    QString text;
    QRect ink;         // the letters' bounding box, picture pixels at scale 1, within the row
    QColor colour;     // the text colour
    QColor background; // the opaque pixel under the letters that differs least from the text
    bool hasBackground = false; // false when everything under the letters was transparent
    bool inside = false;        // the letters lie inside the caption's box and the row
    bool incidental = false;    // a disabled control's or a logotype's letters (no contrast asked)
};

using CaptionLog = QList<CaptionRecord>;

/*
 * Turns a text file of labels and a screenshot into one annotated picture. The labels file is
 * parsed completely first, so a malformed line ends the run before the picture is loaded or
 * anything is written. The crop is then checked against the screenshot, cut out and enlarged, and
 * the marks are painted in a dark margin to its right. Each failure fills the error text and
 * returns false.
 */
#include "ManualLabels.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>

namespace {

constexpr int kScale = 2;
constexpr int kMarginWidth = 64;
constexpr int kMarkRadius = 11;

// Both part and markY are in unscaled crop points; only the mark's height is stored, as its
// horizontal place is fixed by the margin.
struct Label {
    int number;
    QPoint part;
    int markY;
};

} // namespace

bool ManualLabels::draw(const QString &labelsPath, const QString &picturePath,
                        const QString &outPath, QString *error)
{
    QFile file(labelsPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(labelsPath);
        return false;
    }
    QRect crop;
    QList<Label> labels;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).section(QLatin1Char('#'), 0, 0);
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QList<int> numbers;
        bool ok = true;
        // Starts past the word "crop" when there is one, so both kinds of line must leave exactly
        // four numbers; the first word that is no integer ends the loop.
        for (qsizetype i = words.first() == QLatin1String("crop") ? 1 : 0; i < words.size() && ok;
             ++i)
            numbers << words[i].toInt(&ok);
        if (!ok || numbers.size() != 4) {
            *error = QStringLiteral("%1:%2: four numbers expected").arg(labelsPath).arg(lineNumber);
            return false;
        }
        if (words.first() == QLatin1String("crop"))
            crop = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
        else
            labels.append({numbers[0], QPoint(numbers[1], numbers[2]), numbers[3]});
    }
    const QImage screenshot(picturePath);
    if (screenshot.isNull()) {
        *error = QStringLiteral("cannot load the picture %1").arg(picturePath);
        return false;
    }
    // Without a crop line the rectangle is still empty and fails here too.
    if (crop.isEmpty() || !screenshot.rect().contains(crop)) {
        *error = QStringLiteral("%1: the crop is not inside %2").arg(labelsPath, picturePath);
        return false;
    }

    // A crop of 100 by 50 becomes 200 by 100, and the output 264 by 100 with the margin.
    const QImage part = screenshot.copy(crop).scaled(crop.size() * kScale);
    QImage out(part.width() + kMarginWidth, part.height(), QImage::Format_RGB32);
    out.fill(QColor(40, 40, 40));
    QPainter painter(&out);
    painter.drawImage(0, 0, part);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    const QColor mark(255, 196, 0);
    for (const Label &label : labels) {
        const QPoint at = label.part * kScale;
        // With markY 30 the centre lies 60 pixels down, 32 pixels into the margin.
        const QPoint centre(part.width() + kMarginWidth / 2, label.markY * kScale);
        painter.setPen(QPen(mark, 2));
        painter.drawLine(at, centre - QPoint(kMarkRadius, 0));
        painter.drawEllipse(at, 3, 3);
        painter.setBrush(mark);
        painter.drawEllipse(centre, kMarkRadius, kMarkRadius);
        // Without this reset the next label's small ring would be filled as well.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        painter.drawText(QRect(centre - QPoint(kMarkRadius, kMarkRadius),
                               QSize(2 * kMarkRadius, 2 * kMarkRadius)),
                         Qt::AlignCenter, QString::number(label.number));
    }
    painter.end();
    if (!out.save(outPath)) {
        *error = QStringLiteral("cannot write %1").arg(outPath);
        return false;
    }
    return true;
}

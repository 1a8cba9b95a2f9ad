/*
 * Turns the text of the picture table into a list of PictureSpec entries that can be looked up by
 * name. Loading reads the whole file as UTF-8 and hands it to the parser, which checks each line
 * and stops at the first bad one with a message. Painter names pass through unchecked here; main
 * tests them against PictureRenderer.
 */
#include "PictureTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// Fails on an empty field, trailing text such as "12px", overflow, zero or a negative number, and
// then leaves *out untouched.
bool readPositive(const QString &field, int *out)
{
    bool ok = false;
    const int v = field.trimmed().toInt(&ok);
    if (!ok || v <= 0)
        return false;
    *out = v;
    return true;
}

} // namespace

bool PictureTable::load(const QString &path, QString *errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errorText =
            QStringLiteral("cannot read the picture table %1: %2").arg(path, file.errorString());
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), errorText);
}

// The old list is dropped first, and a failure keeps the entries read before the bad line, so use
// the list only after true.
bool PictureTable::parse(const QString &text, QString *errorText)
{
    m_pictures.clear();
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression kNamePattern(QStringLiteral("^[a-z0-9_]+\\.png$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Blank and comment lines count too, so the number matches a text editor's.
        const QString where = QStringLiteral("picture table line %1").arg(i + 1);
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() != 7) {
            *errorText = where + QStringLiteral(": expected 7 fields, found %1").arg(fields.size());
            return false;
        }
        PictureSpec pic;
        pic.name = fields.at(0).trimmed();
        // The stem cannot hold a dot, so ".png" occurs once and main can replace it with
        // "@2x.png".
        if (!kNamePattern.match(pic.name).hasMatch()) {
            *errorText = where + QStringLiteral(": bad picture name \"%1\"").arg(pic.name);
            return false;
        }
        if (seen.contains(pic.name)) {
            *errorText = where + QStringLiteral(": %1 is listed twice").arg(pic.name);
            return false;
        }
        seen.insert(pic.name);
        if (!readPositive(fields.at(1), &pic.width) || !readPositive(fields.at(2), &pic.height)
            || !readPositive(fields.at(3), &pic.rows)) {
            *errorText =
                where + QStringLiteral(": width, height and rows must be positive numbers");
            return false;
        }
        // rowHeight() divides as integers: 160 over 4 rows gives 40, while 163 over 2 would lose a
        // pixel row.
        if (pic.height % pic.rows != 0) {
            *errorText = where
                + QStringLiteral(": height %1 does not divide into %2 rows")
                      .arg(pic.height)
                      .arg(pic.rows);
            return false;
        }
        pic.painter = fields.at(4).trimmed();
        // Options are key=value words; a value runs up to the next word that holds "=",
        // so captions may contain spaces ("caption=CONTROL PANEL lit=blue").
        QString key;
        for (const QString &word : fields.at(5).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype eq = word.indexOf(QLatin1Char('='));
            // A word starting with "=" has no key, so it continues the previous value. Runs of
            // spaces inside a value shrink to one.
            if (eq > 0) {
                key = word.left(eq);
                pic.options.insert(key, word.mid(eq + 1));
            } else if (!key.isEmpty()) {
                pic.options[key] += QLatin1Char(' ') + word;
            } else {
                *errorText = where + QStringLiteral(": option \"%1\" has no key").arg(word);
                return false;
            }
        }
        pic.shows = fields.at(6).trimmed();
        m_pictures.append(pic);
    }
    if (m_pictures.isEmpty()) {
        *errorText = QStringLiteral("the picture table lists no pictures");
        return false;
    }
    return true;
}

// The pointer refers into the list, so another load or parse invalidates it; an unknown name gives
// nullptr.
const PictureSpec *PictureTable::find(const QString &name) const
{
    for (const PictureSpec &pic : m_pictures) {
        if (pic.name == name)
            return &pic;
    }
    return nullptr;
}

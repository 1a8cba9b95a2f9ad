/*
 * Translates between OSC paths written with the user's names and the keys of the names book.
 * resolve() rewrites the channel and mix segments of a path, and keyOfNameAddress() expects a path
 * already resolved, since it accepts device keys and mix numbers only; nameAddress() goes the
 * other way for reports. Mixes count from 1 in paths and from 0 in NameBook calls. Without a
 * ChannelNames, paths pass unchanged and renames are refused.
 */
#include "remote/RemoteNames.h"

#include "mixer/ChannelNames.h"
#include "remote/OscCodec.h"

#include <QStringList>

namespace {

// The key a name stands for when it is an input's, -1 otherwise.
int inputOfName(const NameBook &book, const QString &segment)
{
    // A name can belong to a mix as well, so a key outside 0..kInputKeys - 1 counts as no input.
    const int key = book.keyOfName(segment);
    return key >= 0 && key < NameBook::kInputKeys ? key : -1;
}

bool isMixNumber(const QString &segment)
{
    // Text such as "Drummer" or an empty segment clears ok; "0" parses but falls below the range.
    bool ok = false;
    const int mix = segment.toInt(&ok);
    return ok && mix >= 1 && mix <= NameBook::kMixes;
}

} // namespace

QString RemoteNames::resolve(const QString &path) const
{
    if (!m_names)
        return path;
    const NameBook &book = m_names->book();
    QStringList parts = path.split(QLatin1Char('/'));
    bool changed = false;
    // An input's segment: a name that is not already a device key.
    const auto input = [&](int at) {
        if (at >= parts.size() || NameBook::keyOfAddress(parts[at]) >= 0)
            return;
        if (const int key = inputOfName(book, parts[at]); key >= 0) {
            parts[at] = NameBook::addressKey(key);
            changed = true;
        }
    };
    // parts[0] is the empty text before the leading "/".
    if (parts.size() > 2 && parts[0].isEmpty()) {
        if (parts[1] == QLatin1String("input")) {
            input(2);
        } else if (parts[1] == QLatin1String("mix")) {
            // A valid number wins over a mix that is named "2". Other text is looked up, and mix
            // index 1 is written back as "2".
            if (!isMixNumber(parts[2])) {
                const int mix = NameBook::mixOfKey(book.keyOfName(parts[2]));
                if (mix >= 0) {
                    parts[2] = QString::number(mix + 1);
                    changed = true;
                }
            }
            if (parts.size() > 3 && parts[3] == QLatin1String("input"))
                input(4);
        }
    }
    return changed ? parts.join(QLatin1Char('/')) : path;
}

int RemoteNames::keyOfNameAddress(const QString &path)
{
    // The leading "/" gives an empty first part: "/mix/2/name" splits into "", "mix", "2" and
    // "name", hence four parts here and three for "/daw/name".
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() == 3 && parts[0].isEmpty() && parts[1] == QLatin1String("daw")
        && parts[2] == QLatin1String("name"))
        return NameBook::kDawKey;
    if (parts.size() != 4 || !parts[0].isEmpty() || parts[3] != QLatin1String("name"))
        return -1;
    if (parts[1] == QLatin1String("input")) {
        const int key = NameBook::keyOfAddress(parts[2]);
        return key >= 0 && key < NameBook::kInputKeys ? key : -1;
    }
    if (parts[1] == QLatin1String("mix") && isMixNumber(parts[2]))
        return NameBook::keyOfMix(parts[2].toInt() - 1);
    return -1;
}

QString RemoteNames::nameAddress(int key)
{
    if (key == NameBook::kDawKey)
        return QStringLiteral("/daw/name");
    if (const int mix = NameBook::mixOfKey(key); mix >= 0)
        return QStringLiteral("/mix/%1/name").arg(mix + 1);
    if (key >= 0 && key < NameBook::kInputKeys)
        return QStringLiteral("/input/%1/name").arg(NameBook::addressKey(key));
    return {};
}

QByteArray RemoteNames::nameMessage(int key) const
{
    const QString name = m_names ? m_names->book().name(key) : QString();
    return OscCodec::encode(nameAddress(key), {name, NameBook::deviceName(key)});
}

QString RemoteNames::rename(int key, const QVariant &value)
{
    // The type must be a string already: QVariant could turn a number into text, but a number is
    // refused instead.
    if (!m_names || value.typeId() != QMetaType::QString)
        return QStringLiteral("bad value");
    return m_names->rename(key, value.toString());
}

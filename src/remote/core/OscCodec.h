#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// OSC messages to and from bytes, through liblo's wire format. Arguments are
// QVariants: int (i, h), float/double (f, d), QString (s, S), bool (T, F).
class OscCodec
{
public:
    struct Message {
        QString path;
        QVariantList arguments;
    };

    // The message in a datagram, or nothing when the datagram is not one
    // well-formed OSC message (bundles included) or holds an argument type the
    // service does not take.
    static std::optional<Message> decode(const QByteArray &datagram);
    // The bytes of a message; empty when liblo refuses it.
    static QByteArray encode(const QString &path, const QVariantList &arguments);
};

/*
 * Translates between OSC datagrams and a path with a list of QVariants, leaving the wire format to
 * liblo. decode() yields a whole message or nothing, and encode() returns an empty array on
 * failure. The two are not exact mirrors: a double is sent as a 32-bit float, and types without a
 * case of their own are sent as text.
 */
#include "remote/OscCodec.h"

#include <lo/lo.h>

#include <memory>

namespace {

// lo_message is itself a pointer type, so the unique_ptr below is given the type it points to, and
// this deleter frees the message on every way out.
struct MessageFree {
    void operator()(lo_message m) const { lo_message_free(m); }
};
using MessagePtr = std::unique_ptr<std::remove_pointer_t<lo_message>, MessageFree>;

} // namespace

std::optional<OscCodec::Message> OscCodec::decode(const QByteArray &datagram)
{
    if (datagram.isEmpty() || datagram.startsWith("#bundle"))
        return std::nullopt;
    QByteArray copy = datagram; // liblo works on a writable buffer
    int result = 0;
    MessagePtr message(lo_message_deserialise(copy.data(), size_t(copy.size()), &result));
    if (!message || result != 0)
        return std::nullopt;
    // A valid message starts with its NUL-terminated path.
    const qsizetype pathEnd = datagram.indexOf('\0');
    // 0 means an empty path and -1 means no NUL at all.
    if (pathEnd <= 0)
        return std::nullopt;
    Message out;
    out.path = QString::fromUtf8(datagram.constData(), pathEnd);
    if (!out.path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const char *types = lo_message_get_types(message.get());
    lo_arg **argv = lo_message_get_argv(message.get());
    const int argc = lo_message_get_argc(message.get());
    for (int i = 0; i < argc; ++i) {
        // types[i] says which member of the argv[i] union is valid; reading another would misread
        // the bytes.
        switch (types[i]) {
        case LO_INT32:
            out.arguments.append(int(argv[i]->i));
            break;
        case LO_INT64:
            out.arguments.append(qint64(argv[i]->h));
            break;
        case LO_FLOAT:
            out.arguments.append(double(argv[i]->f));
            break;
        case LO_DOUBLE:
            out.arguments.append(argv[i]->d);
            break;
        case LO_STRING:
        case LO_SYMBOL:
            // The text is stored in place, starting at s, so the address of s is the C string.
            out.arguments.append(QString::fromUtf8(&argv[i]->s));
            break;
        case LO_TRUE:
            // True and false are carried by the type tag alone, so argv is not read.
            out.arguments.append(true);
            break;
        case LO_FALSE:
            out.arguments.append(false);
            break;
        default:
            // Skipping an unknown argument would move the later ones to wrong positions, so the
            // whole message is refused.
            return std::nullopt;
        }
    }
    return out;
}

QByteArray OscCodec::encode(const QString &path, const QVariantList &arguments)
{
    MessagePtr message(lo_message_new());
    if (!message)
        return {};
    for (const QVariant &argument : arguments) {
        switch (argument.typeId()) {
        case QMetaType::Int:
            lo_message_add_int32(message.get(), argument.toInt());
            break;
        case QMetaType::LongLong:
            lo_message_add_int64(message.get(), argument.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            lo_message_add_float(message.get(), argument.toFloat());
            break;
        case QMetaType::Bool:
            argument.toBool() ? lo_message_add_true(message.get())
                              : lo_message_add_false(message.get());
            break;
        default:
            // A variant that cannot be converted to text is sent as an empty string, which keeps
            // the number of arguments.
            lo_message_add_string(message.get(), argument.toString().toUtf8().constData());
            break;
        }
    }
    const QByteArray utf8Path = path.toUtf8();
    // The length depends on path and arguments, so it is asked for once everything has been added;
    // the buffer can stay uninitialized because liblo then writes it.
    size_t length = lo_message_length(message.get(), utf8Path.constData());
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!lo_message_serialise(message.get(), utf8Path.constData(), bytes.data(), &length))
        return {};
    bytes.truncate(qsizetype(length));
    return bytes;
}

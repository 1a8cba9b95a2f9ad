/*
 * Parses a request head from buffered input and keeps its parts for the lookups below. parse()
 * remembers no position between calls, so the caller passes the input from its start again while
 * the status is Incomplete. Members are filled as parsing goes on, so they describe a whole
 * request only after Complete.
 */
#include "remote/HttpRequestHead.h"

namespace {

bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || QByteArray("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

HttpRequestHead::Status HttpRequestHead::parse(const QByteArray &input)
{
    const qsizetype end = input.indexOf("\r\n\r\n");
    // 8192 bytes without a blank line may still be completed by this test; 8193 are refused.
    if (end < 0)
        return input.size() > kMaxBytes ? Status::TooLarge : Status::Incomplete;
    if (end + 4 > kMaxBytes)
        return Status::TooLarge;
    // Every line with its CR LF; the split leaves one empty piece at the end.
    QList<QByteArray> lines = input.left(end + 2).split('\n');
    lines.removeLast();
    // The request line is not a field, hence the minus one.
    if (lines.size() - 1 > kMaxFields)
        return Status::TooLarge;

    // Two spaces in a row give an empty fourth piece, so such a line is Malformed.
    const QList<QByteArray> request = lines.first().trimmed().split(' ');
    if (request.size() != 3 || !isToken(request[0]) || !request[1].startsWith('/')
        || !request[2].startsWith("HTTP/1."))
        return Status::Malformed;
    m_method = request[0];
    // "/a?b?c" gives the path "/a" and the query "b?c".
    const qsizetype question = request[1].indexOf('?');
    m_path = question < 0 ? request[1] : request[1].left(question);
    m_query = question < 0 ? QByteArray() : request[1].mid(question + 1);

    m_fields.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (!line.endsWith('\r'))
            return Status::Malformed;
        const qsizetype colon = line.indexOf(':');
        // No folded lines, no space before the colon, no control characters.
        if (colon <= 0 || !isToken(line.left(colon)))
            return Status::Malformed;
        const QByteArray value = line.mid(colon + 1).chopped(1).trimmed();
        for (char c : value) {
            // Where char is signed, bytes from 0x80 up are negative; the first test lets them
            // through instead of taking them for control characters.
            if ((c >= 0 && c < 0x20 && c != '\t') || c == 0x7f)
                return Status::Malformed;
        }
        m_fields.append({line.left(colon).toLower(), value});
    }
    return Status::Complete;
}

QByteArray HttpRequestHead::field(const QByteArray &name) const
{
    const QByteArray key = name.toLower();
    for (const auto &field : m_fields) {
        // Repeated fields are all stored in order of arrival, and the first one wins.
        if (field.first == key)
            return field.second;
    }
    return QByteArray();
}

bool HttpRequestHead::hasField(const QByteArray &name) const
{
    const QByteArray key = name.toLower();
    for (const auto &field : m_fields) {
        if (field.first == key)
            return true;
    }
    return false;
}

bool HttpRequestHead::announcesBody() const
{
    if (hasField("Transfer-Encoding"))
        return true;
    if (!hasField("Content-Length"))
        return false;
    bool ok = false;
    const qlonglong length = field("Content-Length").toLongLong(&ok);
    // A length that is not a number counts as a body, so "abc" gives true and "0" gives false.
    return !ok || length != 0;
}

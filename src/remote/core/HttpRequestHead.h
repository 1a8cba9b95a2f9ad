#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The head of one HTTP/1.x request (request line and header fields), read
// from the start of a connection's input. The phone page's server takes no
// request bodies, so the head is all it ever reads, and never more than
// kMaxBytes of it.
class HttpRequestHead
{
public:
    static constexpr int kMaxBytes = 8192;
    static constexpr int kMaxFields = 64;

    enum class Status { Incomplete, Complete, TooLarge, Malformed };

    // Parses the head at the start of `input`; Incomplete while its end has
    // not arrived yet.
    Status parse(const QByteArray &input);

    const QByteArray &method() const { return m_method; }
    // The target's path and query, split at the first '?'.
    const QByteArray &path() const { return m_path; }
    const QByteArray &query() const { return m_query; }
    // The value of the first field of that name (compared without case),
    // trimmed; empty when absent.
    QByteArray field(const QByteArray &name) const;
    bool hasField(const QByteArray &name) const;
    // Whether the request announces a body (any length but zero, or chunks).
    bool announcesBody() const;

private:
    QByteArray m_method;
    QByteArray m_path;
    QByteArray m_query;
    QList<QPair<QByteArray, QByteArray>> m_fields;
};

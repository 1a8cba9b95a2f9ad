/*
 * Converts between raw bytes and channel messages. parse() and bytes() both take the length from
 * dataBytesOf(), so a parsed message yields the same bytes again.
 */
#include "midi/MidiMessage.h"

namespace {

int dataBytesOf(quint8 status)
{
    const quint8 kind = status & 0xF0;
    return kind == MidiMessage::ProgramChange || kind == MidiMessage::ChannelPressure ? 1 : 2;
}

} // namespace

MidiMessage MidiMessage::parse(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const auto status = quint8(bytes.at(0));
    // The range test comes first, so dataBytesOf() sees only channel statuses: 0xC0 asks for 2
    // bytes in all, 0x90 for 3.
    if (status < 0x80 || status >= 0xF0 || bytes.size() != 1 + dataBytesOf(status))
        return {};
    MidiMessage message;
    for (int i = 1; i < bytes.size(); ++i) {
        if (quint8(bytes.at(i)) > 0x7F)
            return {};
    }
    message.status = status;
    message.data1 = quint8(bytes.at(1));
    message.data2 = bytes.size() > 2 ? quint8(bytes.at(2)) : quint8(0);
    return message;
}

QByteArray MidiMessage::bytes() const
{
    QByteArray out;
    if (!isValid())
        return out;
    out.append(char(status));
    out.append(char(data1));
    if (dataBytesOf(status) == 2)
        out.append(char(data2));
    return out;
}

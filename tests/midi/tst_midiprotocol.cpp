// The MIDI messages, the Mackie Control protocol both ways, the inbox that
// bounds a flooding controller and the learned pairs' text form: tables of
// byte sequences, no device.

#include "midi/MackieProtocol.h"
#include "midi/MidiInbox.h"
#include "midi/MidiLearnBinding.h"
#include "midi/MidiMessage.h"

#include <QtTest>

namespace {

// Takes ints so that hex bytes, characters such as 'A' and decimal positions can stand in one
// list; each is cut to a char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Goes through the parser, so a malformed sequence yields an invalid message rather than a failure
// here.
MidiMessage message(std::initializer_list<int> values)
{
    return MidiMessage::parse(bytes(values));
}

} // namespace

// Most tests come in pairs: the _data function fills a table and the function of the plain name
// runs once for each row. Nothing is shared between them, so rows and tests can be added in any
// order.
class TstMidiProtocol : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void faderScale_data();
    void faderScale();
    void meterLevels_data();
    void meterLevels();
    void inboxCoalescesControls();
    void inboxBoundsNotes();
    void bindingText_data();
    void bindingText();
};

// Rows for messages that must be refused expect empty output, because an invalid message gives no
// bytes back.
void TstMidiProtocol::parse_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("note on") << bytes({0x90, 0x10, 0x7F}) << true << bytes({0x90, 0x10, 0x7F});
    QTest::newRow("pitch bend ch 9")
        << bytes({0xE8, 0x01, 0x40}) << true << bytes({0xE8, 0x01, 0x40});
    // Statuses D0 and C3 below take one data byte, so two bytes are a complete message here, while
    // the same length is too short for the control change further down.
    QTest::newRow("channel pressure has one data byte")
        << bytes({0xD0, 0x35}) << true << bytes({0xD0, 0x35});
    QTest::newRow("program change") << bytes({0xC3, 0x05}) << true << bytes({0xC3, 0x05});
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
    // Each message is parsed on its own, with no status remembered from the one before, so a
    // sequence that begins with a data byte cannot be completed.
    QTest::newRow("running status (no status byte)")
        << bytes({0x10, 0x7F}) << false << QByteArray();
    QTest::newRow("short control change") << bytes({0xB0, 0x07}) << false << QByteArray();
    QTest::newRow("long note") << bytes({0x90, 0x10, 0x7F, 0x00}) << false << QByteArray();
    // A data byte has seven bits. 0x80 has the top bit set, which marks a status byte, so the
    // message is refused although its length is right.
    QTest::newRow("data byte above 127") << bytes({0xB0, 0x80, 0x00}) << false << QByteArray();
    QTest::newRow("system exclusive") << bytes({0xF0, 0x00, 0xF7}) << false << QByteArray();
    QTest::newRow("clock") << bytes({0xF8}) << false << QByteArray();
}

void TstMidiProtocol::parse()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, valid);
    QFETCH(QByteArray, output);
    const MidiMessage parsed = MidiMessage::parse(input);
    QCOMPARE(parsed.isValid(), valid);
    // A valid message must give back exactly the bytes it was parsed from.
    QCOMPARE(parsed.bytes(), output);
}

// In the expected columns -1 means that the message has no strip or no note. Strips count from 0,
// and strip 8 is the master fader.
void TstMidiProtocol::decode_data()
{
    using Type = MackieProtocol::Input::Type;
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("note");
    QTest::addColumn<bool>("pressed");

    // The first data byte holds the low seven bits: 0x7F + (0x7F << 7) is 16383, the largest
    // 14-bit value.
    QTest::newRow("fader 1 at the top")
        << bytes({0xE0, 0x7F, 0x7F}) << int(Type::Fader) << 0 << 16383 << -1 << false;
    // 0x01 + (0x40 << 7) is 1 + 8192 = 8193. With the two bytes swapped it would be 192, so this
    // row pins the order.
    QTest::newRow("fader 8, 14 bits LSB first")
        << bytes({0xE7, 0x01, 0x40}) << int(Type::Fader) << 7 << 8193 << -1 << false;
    QTest::newRow("master fader") << bytes({0xE8, 0x00, 0x00}) << int(Type::Fader) << 8 << 0 << -1
                                  << false;
    QTest::newRow("pitch bend on channel 10 is no fader")
        << bytes({0xE9, 0x00, 0x40}) << int(Type::None) << -1 << 0 << -1 << false;
    // Touch notes start at 0x68, one for each fader: 0x6A - 0x68 gives strip 2, and 0x70 below
    // gives 8, the master.
    QTest::newRow("touch fader 3")
        << bytes({0x90, 0x6A, 0x7F}) << int(Type::Touch) << 2 << 0 << -1 << true;
    QTest::newRow("release fader 3")
        << bytes({0x90, 0x6A, 0x00}) << int(Type::Touch) << 2 << 0 << -1 << false;
    QTest::newRow("touch master") << bytes({0x90, 0x70, 0x7F}) << int(Type::Touch) << 8 << 0 << -1
                                  << true;
    QTest::newRow("V-pot 1 two ticks clockwise")
        << bytes({0xB0, 0x10, 0x02}) << int(Type::VPot) << 0 << 2 << -1 << false;
    // The bit 0x40 gives the direction and the bits below it the number of ticks, so 0x43 is three
    // ticks backwards, -3.
    QTest::newRow("V-pot 8 three ticks anticlockwise")
        << bytes({0xB0, 0x17, 0x43}) << int(Type::VPot) << 7 << -3 << -1 << false;
    // A direction bit with zero ticks moves nothing and decodes to None. The strip in this row is
    // not compared, because decode() stops after the type in that case.
    QTest::newRow("no ticks") << bytes({0xB0, 0x11, 0x40}) << int(Type::None) << 1 << 0 << -1
                              << false;
    QTest::newRow("CC 24 is no V-pot")
        << bytes({0xB0, 0x18, 0x01}) << int(Type::None) << -1 << 0 << -1 << false;
    QTest::newRow("mute 2 pressed")
        << bytes({0x90, 0x11, 0x7F}) << int(Type::Button) << -1 << 0 << 0x11 << true;
    // A real note off counts as a release whatever its velocity, here 0x40, just as a note on with
    // velocity 0 does.
    QTest::newRow("mute 2 released by note off")
        << bytes({0x80, 0x11, 0x40}) << int(Type::Button) << -1 << 0 << 0x11 << false;
    QTest::newRow("bank right") << bytes({0x90, 0x2F, 0x7F}) << int(Type::Button) << -1 << 0 << 0x2F
                                << true;
    QTest::newRow("F2") << bytes({0x90, 0x37, 0x7F}) << int(Type::Button) << -1 << 0 << 0x37
                        << true;
    QTest::newRow("buttons on channel 2 are not the surface's")
        << bytes({0x91, 0x11, 0x7F}) << int(Type::None) << -1 << 0 << -1 << false;
    // 0x78 lies above the last touch note, 0x70, and must not fall through to being a button.
    QTest::newRow("note above the touch range")
        << bytes({0x90, 0x78, 0x7F}) << int(Type::None) << -1 << 0 << -1 << false;
    QTest::newRow("invalid message")
        << bytes({0x90, 0x11}) << int(Type::None) << -1 << 0 << -1 << false;
}

void TstMidiProtocol::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(int, type);
    QFETCH(int, strip);
    QFETCH(int, value);
    QFETCH(int, note);
    QFETCH(bool, pressed);
    const MackieProtocol::Input decoded = MackieProtocol::decode(MidiMessage::parse(input));
    QCOMPARE(int(decoded.type), type);
    // For None the other fields carry no meaning, so only the type is part of the contract.
    if (type == int(MackieProtocol::Input::Type::None))
        return;
    QCOMPARE(decoded.strip, strip);
    QCOMPARE(decoded.value, value);
    QCOMPARE(decoded.note, note);
    QCOMPARE(decoded.pressed, pressed);
}

// The encoders are called while the table is built, so a row already holds the finished bytes and
// encode() has only to compare them.
void TstMidiProtocol::encode_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("fader 1 top") << MackieProtocol::fader(0, 16383) << bytes({0xE0, 0x7F, 0x7F});
    // 8192 is 0x40 << 7, so the low byte comes first as 0x00 and the high byte follows as 0x40.
    QTest::newRow("fader 5 middle") << MackieProtocol::fader(4, 8192) << bytes({0xE4, 0x00, 0x40});
    // Without the clamp to 16383 the high part of 99999 would not fit in seven bits and would
    // spoil the message.
    QTest::newRow("fader beyond 14 bits is clamped")
        << MackieProtocol::fader(1, 99999) << bytes({0xE1, 0x7F, 0x7F});
    QTest::newRow("master fader") << MackieProtocol::fader(8, 1) << bytes({0xE8, 0x01, 0x00});
    QTest::newRow("mute light on")
        << MackieProtocol::light(0x12, true) << bytes({0x90, 0x12, 0x7F});
    QTest::newRow("solo light off")
        << MackieProtocol::light(0x08, false) << bytes({0x90, 0x08, 0x00});
    // The controller is 0x30 plus the strip, and the value is 0x10 plus the position: 0x10 + 6 =
    // 0x16. Position 0 leaves the ring dark, as the next row shows.
    QTest::newRow("ring centre") << MackieProtocol::ring(0, 6) << bytes({0xB0, 0x30, 0x16});
    QTest::newRow("ring 8 dark") << MackieProtocol::ring(7, 0) << bytes({0xB0, 0x37, 0x10});
    // The spread display uses 0x30 in place of 0x10, so position 11 gives 0x30 + 11 = 0x3B.
    QTest::newRow("ring spread full")
        << MackieProtocol::ring(2, 11, true) << bytes({0xB0, 0x32, 0x3B});
    // Strip and level share one data byte, the strip in the upper half: (2 << 4) + 9 = 0x29.
    QTest::newRow("meter strip 3 level 9") << MackieProtocol::meter(2, 9) << bytes({0xD0, 0x29});
    // An overload sends 0xE in place of the level, so strip 7 gives 0x7E and the 12 does not
    // appear.
    QTest::newRow("meter overload") << MackieProtocol::meter(7, 12, true) << bytes({0xD0, 0x7E});
    QTest::newRow("scribble upper row strip 1 padded")
        << MackieProtocol::scribble(0, 0, QStringLiteral("ANLG 1"))
        << bytes(
               {0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, 0x00, 'A', 'N', 'L', 'G', ' ', '1', ' ', 0xF7});
    // The lower row starts at position 56 and a strip has seven characters, so strip 1 is at 56 +
    // 7 = 63. Text past the seventh character is cut, or it would run into the next strip.
    QTest::newRow("scribble lower row strip 2 cut to 7")
        << MackieProtocol::scribble(1, 1, QStringLiteral("-12.50dB!"))
        << bytes({0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, 63, '-', '1', '2', '.', '5', '0', 'd', 0xF7});
    // Strip 7 of the upper row starts at 7 * 7 = 49. A character outside ASCII becomes one
    // question mark, since data bytes inside a system exclusive message must stay below 0x80.
    QTest::newRow("scribble non-ASCII")
        << MackieProtocol::scribble(7, 0, QStringLiteral("\u221e"))
        << bytes({0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, 49, '?', ' ', ' ', ' ', ' ', ' ', ' ', 0xF7});
}

void TstMidiProtocol::encode()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    // Compared as hex text so that a failure prints readable bytes.
    QCOMPARE(actual.toHex(' '), expected.toHex(' '));
}

void TstMidiProtocol::faderScale_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("fader");

    QTest::newRow("bottom") << 0 << 0 << 127 << 0;
    // 16383 / 127 is exactly 129, so each step of a 0 to 127 level is 129 fader units, and 103 *
    // 129 = 13287.
    QTest::newRow("0 dB") << 103 << 0 << 127 << 13287;
    QTest::newRow("top") << 127 << 0 << 127 << 16383;
    QTest::newRow("above the range") << 200 << 0 << 127 << 16383;
    // The middle of -16 to 16 is 8191.5 in fader units and is rounded up to 8192.
    QTest::newRow("pan centre") << 0 << -16 << 16 << 8192;
    // With min equal to max there is no span to divide by; the answer is defined as 0.
    QTest::newRow("empty range") << 5 << 3 << 3 << 0;
}

void TstMidiProtocol::faderScale()
{
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, fader);
    QCOMPARE(MackieProtocol::toFader(value, min, max), fader);
    // Values outside the range and the empty range are left out, since a clamped position cannot
    // lead back to the value it came from.
    if (value >= min && value <= max && max > min) // every step goes there and back
        QCOMPARE(MackieProtocol::fromFader(fader, min, max), value);
    // Independent of the row: all 128 level steps must survive the trip, or a fader's echo could
    // change the level it reports.
    for (int v = 0; v <= 127; ++v)
        QCOMPARE(MackieProtocol::fromFader(MackieProtocol::toFader(v, 0, 127), 0, 127), v);
    // The ring has positions 1 to 11 for a value, with 6 in the middle; 0 is kept for a dark ring
    // and so is not used for the minimum.
    QCOMPARE(MackieProtocol::ringPosition(-16, -16, 16), 1);
    QCOMPARE(MackieProtocol::ringPosition(0, -16, 16), 6);
    QCOMPARE(MackieProtocol::ringPosition(16, -16, 16), 11);
}

// In the device's meter words 8192 is 0 dBFS and one dB is 102.4 units, so -20 dBFS is 8192 - 2048
// = 6144.
void TstMidiProtocol::meterLevels_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("clip");

    // The suffix matters: Qt Test checks the streamed type against the column's, and a plain 0
    // would be an int, not a quint32.
    QTest::newRow("silence") << 0u << 0 << false;
    QTest::newRow("below -60 dBFS") << quint32(8192 - 61.0 * 102.4) << 0 << false;
    // -60 dBFS is 2048 exactly; the added 1 puts the word just above that edge, where the lowest
    // segment has to be lit.
    QTest::newRow("-60 dBFS") << quint32(8192 - 60.0 * 102.4 + 1) << 1 << false;
    QTest::newRow("-20 dBFS") << quint32(8192 - 20.0 * 102.4) << 9 << false;
    QTest::newRow("-1 dBFS") << quint32(8192 - 102) << 12 << false;
    QTest::newRow("0 dBFS") << 8192u << 12 << false;
    // 32768 is the clip flag on top of the level, so the level still reads 12 as it does at 0
    // dBFS, and the flag is reported apart from it.
    QTest::newRow("clipping") << 8192u + 32768u << 12 << true;
}

void TstMidiProtocol::meterLevels()
{
    QFETCH(quint32, word);
    QFETCH(int, level);
    QFETCH(bool, clip);
    QCOMPARE(MackieProtocol::meterLevel(word), level);
    QCOMPARE(MackieProtocol::meterClips(word), clip);
}

// Faders and controllers keep one entry each, overwritten in place, so a flood of moves cannot
// grow the inbox, while notes stay as they came. put() returns true only when it fills an empty
// inbox, which is the reader's signal to wake.
void TstMidiProtocol::inboxCoalescesControls()
{
    MidiInbox inbox;
    QVERIFY(inbox.put(message({0xE0, 0x00, 0x10})));  // the first wakes the reader
    QVERIFY(!inbox.put(message({0x90, 0x10, 0x7F}))); // a note keeps its place
    // These 5000 moves all belong to the fader that is already waiting, so they add no entry. The
    // last is 4999 = 39 * 128 + 7, sent as the bytes 7 and 39.
    for (int v = 0; v < 5000; ++v)
        inbox.put(message({0xE0, v & 0x7F, (v >> 7) & 0x7F}));
    inbox.put(message({0xE1, 0x00, 0x20})); // another fader is another control
    // A control change is told apart by its number as well as its status: CC 7 is overwritten by
    // its second value, and CC 8 gets an entry of its own.
    inbox.put(message({0xB0, 0x07, 0x01}));
    inbox.put(message({0xB0, 0x07, 0x02}));
    inbox.put(message({0xB0, 0x08, 0x03}));
    const QList<MidiMessage> taken = inbox.take();
    // Five entries remain of more than 5000 messages: the two faders, the note, CC 7 and CC 8, in
    // the order in which each first arrived.
    QCOMPARE(taken.size(), 5);
    QCOMPARE(taken.at(0).bytes(), bytes({0xE0, 4999 & 0x7F, 4999 >> 7})); // the latest, first place
    QCOMPARE(taken.at(1).bytes(), bytes({0x90, 0x10, 0x7F}));
    QCOMPARE(taken.at(2).bytes(), bytes({0xE1, 0x00, 0x20}));
    QCOMPARE(taken.at(3).bytes(), bytes({0xB0, 0x07, 0x02}));
    QCOMPARE(taken.at(4).bytes(), bytes({0xB0, 0x08, 0x03}));
    QVERIFY(inbox.take().isEmpty());
    QVERIFY(inbox.put(message({0xE0, 0x00, 0x10}))); // empty again: wakes again
    QVERIFY(!inbox.put(MidiMessage()));              // nothing invalid gets in
    QCOMPARE(inbox.take().size(), 1);
}

// Presses and releases cannot be merged without losing a key stroke, so notes are limited by count
// instead.
void TstMidiProtocol::inboxBoundsNotes()
{
    MidiInbox inbox;
    // The note numbers repeat after 128, yet each message counts by itself. The loop alternates
    // presses and releases, so both kinds are held to the limit.
    for (int i = 0; i < MidiInbox::kNoteLimit + 100; ++i)
        inbox.put(message({0x90, i & 0x7F, (i & 1) ? 0x7F : 0x00}));
    // What goes beyond the limit is refused and counted, so kNoteLimit messages are handed out and
    // the other 100 appear in dropped().
    QCOMPARE(inbox.take().size(), MidiInbox::kNoteLimit);
    QCOMPARE(inbox.dropped(), 100);
    inbox.put(message({0x90, 0x01, 0x7F})); // room again after a take
    QCOMPARE(inbox.take().size(), 1);
}

// The five words are kind, MIDI channel (1 to 16), controller or note number, parameter id and
// parameter channel.
void TstMidiProtocol::bindingText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("source");

    QTest::newRow("7-bit CC") << "cc7 1 7 16 0" << true << "CC 7 (ch 1)";
    // The fine part of a 14-bit controller is 32 above the coarse one, here 1 and 33, and the text
    // names both.
    QTest::newRow("14-bit CC") << "cc14 2 1 48 0" << true << "CC 1+33 (ch 2)";
    QTest::newRow("toggle note") << "toggle 10 36 11 3" << true << "Note 36 toggle (ch 10)";
    QTest::newRow("momentary note")
        << "momentary 16 127 7 0" << true << "Note 127 momentary (ch 16)";
    // Only controllers 0 to 31 have a fine partner 32 higher, so 40 cannot be the coarse half of a
    // pair.
    QTest::newRow("14-bit above 31") << "cc14 1 40 16 0" << false << "";
    QTest::newRow("channel 0") << "cc7 0 7 16 0" << false << "";
    QTest::newRow("channel 17") << "cc7 17 7 16 0" << false << "";
    QTest::newRow("number 128") << "cc7 1 128 16 0" << false << "";
    // 70000 does not fit the 16 bits of a parameter id; cut down silently it would point at some
    // other parameter.
    QTest::newRow("id too big") << "cc7 1 7 70000 0" << false << "";
    QTest::newRow("unknown kind") << "pb 1 7 16 0" << false << "";
    QTest::newRow("missing word") << "cc7 1 7 16" << false << "";
    QTest::newRow("not a number") << "cc7 1 x 16 0" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TstMidiProtocol::bindingText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, source);
    MidiLearnBinding binding;
    // A marker value: if fromText() fails it must not have touched the binding, not even the words
    // it had already read.
    binding.number = 99;
    QCOMPARE(MidiLearnBinding::fromText(text, binding), valid);
    if (!valid) {
        QCOMPARE(binding.number, 99); // left alone
        return;
    }
    QCOMPARE(binding.sourceText(), source);
    // Writing the binding out again must give the same words, since this text is what the
    // preferences keep.
    QCOMPARE(binding.toText(), text);
}

// No widgets are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstMidiProtocol)
#include "tst_midiprotocol.moc"

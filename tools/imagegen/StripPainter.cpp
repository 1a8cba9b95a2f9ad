#include "StripPainter.h"

#include "KnobPainter.h"
#include "MeterPainter.h"
#include "SkinColours.h"

#include <QRadialGradient>
#include <QtMath>

#include <stdexcept>

using namespace SkinColours;

namespace {

// Fader marks: device value and the level it stands for (0 = "-inf", 103 = 0 dB,
// 127 = +6 dB). Numbers below 0 dB carry no sign, as on a console.
struct FaderMark {
    int value;
    const char *label;
};
constexpr FaderMark kFaderMarks[] = {{127, "+6"}, {103, "0"}, {93, "5"},  {83, "10"},   {63, "20"},
                                     {53, "30"},  {43, "40"}, {23, "60"}, {0, "\u221e"}};

// Knob-top position of a fader value: the mapping of the fader control for a 0..127 range,
// maximum at the top, and a travel of 133 pixels (163 high minus the 30-pixel knob).
int faderPosition(int value)
{
    const unsigned range = 127, travel = 133;
    const unsigned p = range - unsigned(value);
    return int((range + (travel % range) * p * 2) / (range * 2) + (travel / range) * p);
}

void bay(PanelKit &kit, const QRect &r)
{
    kit.recessAround(r);
}

void fieldFrame(PanelKit &kit, const QRect &r)
{
    kit.fill(r, QColor(38, 38, 38));
    kit.recessAround(r);
}

void namePlate(PanelKit &kit, const QRect &r)
{
    kit.fill(r, QColor(20, 20, 22));
    kit.recessAround(r);
}

void panLetters(PanelKit &kit, const QRect &knob)
{
    const int y = knob.bottom() - 6;
    kit.caption(QRect(knob.left() - 7, y, 6, 8), QStringLiteral("L"), FontKit::CondensedBold, 8,
                kCaptionDim);
    kit.caption(QRect(knob.right() + 2, y, 6, 8), QStringLiteral("R"), FontKit::CondensedBold, 8,
                kCaptionDim);
}

// One input strip at ox in the pair picture (the left strip is 51 wide, the right 49).
void inputStrip(PanelKit &kit, int ox)
{
    MeterPainter::meterWell(kit, 1, QPoint(ox + 10, 21));
    StripPainter::meterScale(kit, 1, 21, ox + 16, ox + 23);
    bay(kit, QRect(ox + 3, 107, 43, 11));                     // insert-point menu
    kit.fill(QRect(ox + 2, 127, 43, 50), QColor(28, 29, 31)); // effect module bay
    bay(kit, QRect(ox + 2, 127, 43, 50));
    // The module's title stands on the panel above its bay, as SEND does over its knob:
    // inside the bay there is no row left between the type field and the bay's edge.
    kit.caption(QRect(ox + 2, 119, 43, 7), QStringLiteral("EFFECT"), FontKit::CondensedBold, 7,
                kCaptionDim, Qt::AlignTop | Qt::AlignHCenter);
    kit.caption(QRect(ox + 5, 179, 40, 8), QStringLiteral("SEND"), FontKit::CondensedBold, 8,
                kCaption);
    StripPainter::knobWell(kit, QRect(ox + 11, 193, 28, 28));
    fieldFrame(kit, QRect(ox + 2, 226, 46, 10));
    StripPainter::knobWell(kit, QRect(ox + 12, 248, 28, 28));
    panLetters(kit, QRect(ox + 12, 248, 28, 28));
    fieldFrame(kit, QRect(ox + 4, 283, 42, 10));
    bay(kit, QRect(ox + 4, 311, 20, 24)); // mute
    bay(kit, QRect(ox + 4, 337, 20, 24)); // solo
    StripPainter::faderSlot(kit, QRect(ox + 32, 300, 16, 163), ox + 26, ox + 34);
    fieldFrame(kit, QRect(ox + 1, 463, 48, 10));
    namePlate(kit, QRect(ox + 1, 482, 48, 10));
}

} // namespace

void StripPainter::knobWell(PanelKit &kit, const QRect &knob, bool endMarks)
{
    QPainter &p = kit.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(knob).center();
    const qreal r = knob.width() / 2.0 + 1.5;
    QRadialGradient g(c + QPointF(0, r * 0.3), r * 1.2);
    g.setColorAt(0, QColor(8, 8, 9));
    g.setColorAt(1, QColor(22, 22, 24));
    p.setPen(QPen(QColor(80, 82, 87), 0.8));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    if (endMarks) {
        // Marks at the two ends and the middle of the knob's sweep.
        p.setPen(Qt::NoPen);
        for (int deg : {-150, 0, 150}) {
            const qreal a = qDegreesToRadians(qreal(deg));
            const QPointF d(qSin(a), -qCos(a));
            p.setBrush(deg == 0 ? QColor(220, 222, 226) : kScaleMark);
            p.drawEllipse(c + d * (r + 1.6), 0.9, 0.9);
        }
    }
    p.restore();
}

void StripPainter::faderSlot(PanelKit &kit, const QRect &f, int numbersLeft, int numbersRight)
{
    const int cx = f.left() + 6;
    const QRect groove(cx, f.top() + 10, 4, 144);
    kit.fill(groove, QColor(3, 3, 4));
    kit.bevel(groove.adjusted(-1, -1, 1, 1), QColor(8, 8, 9), QColor(96, 98, 103));
    kit.vline(cx + 1, groove.top() + 1, groove.bottom() - 1, QColor(24, 24, 26));
    for (const FaderMark &m : kFaderMarks) {
        const int y = f.top() + faderPosition(m.value) + 15;
        const bool zero = m.value == 103;
        const QColor c = zero ? kZeroMark : kScaleMark;
        // The ticks sit right of the cap's travel (the cap leaves the slot's three outer
        // columns free), the numbers left of the slot: the cap hides neither.
        kit.hline(f.right() - (zero ? 2 : 1), f.right(), y, c);
        kit.caption(QRect(numbersLeft, y - 4, numbersRight - numbersLeft + 1, 9),
                    QString::fromUtf8(m.label), FontKit::Condensed, 7, c,
                    Qt::AlignRight | Qt::AlignVCenter);
    }
}

void StripPainter::meterScale(PanelKit &kit, int type, int meterTop, int left, int right)
{
    static const int kMarks[] = {0, 6, 12, 18, 24, 30, 40, 60};
    int lastY = -100;
    for (int db : kMarks) {
        const int led = MeterPainter::ledForDb(type, -db);
        const int y = meterTop + MeterPainter::ledRow(type, led);
        if (y - lastY < 9)
            continue;
        lastY = y;
        // Right-aligned, towards the keys, away from the meter's frame.
        kit.caption(QRect(left, y - 4, right - left + 1, 9), QString::number(db),
                    FontKit::Condensed, 8, db == 0 ? kZeroMark : kCaptionDim,
                    Qt::AlignRight | Qt::AlignVCenter);
    }
}

void StripPainter::channelPair(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    kit.panel(r);
    // Top band under the link key, and a faint frame per strip.
    kit.gradient(QRect(0, 0, r.width(), 13), QColor(30, 31, 34), QColor(40, 41, 44));
    kit.hline(0, r.width() - 1, 13, QColor(16, 16, 18));
    kit.recessAround(QRect(38, 0, 24, 13));
    kit.vline(0, 14, r.height() - 1, QColor(70, 72, 77));
    kit.vline(r.width() - 1, 14, r.height() - 1, QColor(20, 20, 22));
    inputStrip(kit, 0);
    inputStrip(kit, 51);
}

void StripPainter::gap(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    kit.vline(r.left(), r.top(), r.bottom(), QColor(24, 25, 27));
    kit.vline(r.left() + 1, r.top(), r.bottom(), QColor(6, 6, 7));
    kit.vline(r.left() + 2, r.top(), r.bottom(), QColor(12, 12, 13));
    kit.vline(r.left() + 3, r.top(), r.bottom(), QColor(74, 76, 81));
}

void StripPainter::effectBay(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    kit.gradient(r, QColor(44, 46, 50), QColor(32, 33, 36));
    kit.bevel(r, QColor(80, 82, 87), QColor(14, 14, 15));
    kit.fill(QRect(1, 1, r.width() - 2, 3), QColor(16, 120, 150));
    bay(kit, QRect(1, 6, 20, 20));
    bay(kit, QRect(23, 6, 20, 20));
    kit.hline(1, r.width() - 2, 31, kEdgeDark);
}

void StripPainter::phantomBack(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    kit.fill(r, QColor(30, 31, 34));
    kit.bevel(r, QColor(12, 12, 13), QColor(78, 80, 85));
    kit.caption(QRect(0, 1, r.width(), 8), QStringLiteral("48V"), FontKit::CondensedBold, 8,
                QColor(214, 110, 100));
    QPainter &p = kit.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(8, 8, 9), 0.8));
    p.setBrush(QColor(70, 16, 14));
    p.drawEllipse(QRectF(3.5, 10.5, 8, 8));
    p.restore();
}

void StripPainter::phantomLed(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    QPainter &p = kit.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QRectF(r).center() - QPointF(1, 1), r.width() * 0.7);
    g.setColorAt(0, QColor(255, 230, 220));
    g.setColorAt(0.35, QColor(255, 70, 50));
    g.setColorAt(1, QColor(180, 20, 14));
    p.setPen(QPen(QColor(60, 8, 6), 0.8));
    p.setBrush(g);
    p.drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

void StripPainter::dawMaster(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    const QString view = pic.option(QStringLiteral("view"));
    if (view != QLatin1String("mixer") && view != QLatin1String("meter"))
        throw std::runtime_error(
            (pic.name + QStringLiteral(": view= must be mixer or meter")).toStdString());
    const bool meterView = view == QLatin1String("meter");
    // In the mixer view the lower controls sit 151 pixels further down than in the meter view.
    const int dy = meterView ? 0 : 151;

    kit.panel(r);
    kit.gradient(QRect(0, 0, r.width(), 16), QColor(30, 31, 34), QColor(40, 41, 44));
    kit.hline(0, r.width() - 1, 16, QColor(16, 16, 18));
    for (int x : {49, 118}) {
        kit.vline(x, 0, r.height() - 1, QColor(14, 14, 15));
        kit.vline(x + 1, 0, r.height() - 1, QColor(70, 72, 77));
    }
    kit.caption(QRect(0, 3, 49, 10), QStringLiteral("DAW"), FontKit::SansBold, 9, kTitle);
    kit.caption(QRect(51, 3, 67, 10), QStringLiteral("MASTER"), FontKit::SansBold, 9, kTitle);
    kit.caption(QRect(120, 3, 49, 10), QStringLiteral("MIX"), FontKit::SansBold, 9, kTitle);

    // DAW strip (unit at x 0, y 17 in this picture).
    if (meterView) {
        MeterPainter::meterWell(kit, 2, QPoint(12, 25));
        MeterPainter::meterWell(kit, 2, QPoint(30, 25));
        meterScale(kit, 2, 25, 21, 28);
    } else {
        MeterPainter::meterWell(kit, 1, QPoint(15, 38));
        MeterPainter::meterWell(kit, 1, QPoint(31, 38));
        meterScale(kit, 1, 38, 21, 28);
        kit.caption(QRect(2, 150, 45, 10), QStringLiteral("STEREO"), FontKit::CondensedBold, 8,
                    kCaptionDim);
        kit.caption(QRect(2, 162, 45, 10), QStringLiteral("RETURN"), FontKit::CondensedBold, 8,
                    kCaptionDim);
        knobWell(kit, QRect(12, 265, 28, 28));
        panLetters(kit, QRect(12, 265, 28, 28));
        fieldFrame(kit, QRect(4, 300, 42, 10));
    }
    bay(kit, QRect(4, 177 + dy, 20, 24));
    bay(kit, QRect(4, 203 + dy, 20, 24));
    faderSlot(kit, QRect(32, 166 + dy, 16, 163), 26, 34);
    fieldFrame(kit, QRect(1, 329 + dy, 48, 10));
    namePlate(kit, QRect(1, 348 + dy, 48, 10));

    // Master strip with the reverb section (unit at x 51, y 17).
    if (meterView) {
        MeterPainter::meterWell(kit, 2, QPoint(73, 25));
        MeterPainter::meterWell(kit, 2, QPoint(91, 25));
        meterScale(kit, 2, 25, 82, 89);
    } else {
        MeterPainter::meterWell(kit, 1, QPoint(76, 38));
        MeterPainter::meterWell(kit, 1, QPoint(92, 38));
        meterScale(kit, 1, 38, 82, 89);
        const QRect reverb(52, 121, 66, 137);
        kit.fill(reverb, QColor(33, 34, 37));
        kit.bevel(reverb, kEdgeDark, QColor(72, 74, 79));
        kit.caption(QRect(53, 123, 64, 10), QStringLiteral("REVERB"), FontKit::SansBold, 9,
                    kAccentBright);
        bay(kit, QRect(63, 150, 20, 20));
        bay(kit, QRect(85, 150, 20, 20));
        bay(kit, QRect(63, 176, 43, 11));
        kit.caption(QRect(53, 196, 33, 9), QStringLiteral("TIME"), FontKit::CondensedBold, 8,
                    kCaption);
        kit.caption(QRect(86, 196, 31, 9), QStringLiteral("RETURN"), FontKit::CondensedBold, 8,
                    kCaption);
        knobWell(kit, QRect(57, 213, 25, 25));
        knobWell(kit, QRect(90, 213, 25, 25));
        fieldFrame(kit, QRect(52, 244, 32, 10));
        fieldFrame(kit, QRect(85, 244, 32, 10));
        knobWell(kit, QRect(73, 265, 28, 28));
        panLetters(kit, QRect(73, 265, 28, 28));
        fieldFrame(kit, QRect(52, 300, 66, 10));
    }
    bay(kit, QRect(65, 177 + dy, 20, 24));
    faderSlot(kit, QRect(93, 166 + dy, 16, 163), 87, 95);
    fieldFrame(kit, QRect(52, 329 + dy, 66, 10));
    namePlate(kit, QRect(52, 348 + dy, 66, 10));

    // Mix tabs (unit at x 120, y 17) and headphone keys (unit at x 122, y 161).
    kit.fill(QRect(120, 17, 49, 142), QColor(22, 22, 24));
    kit.recessAround(QRect(120, 17, 49, 142));
    const int hpY = meterView ? 319 : 469;
    kit.caption(QRect(122, hpY - 14, 47, 10), QStringLiteral("PHONES"), FontKit::CondensedBold, 8,
                kCaption);
    bay(kit, QRect(125, hpY, 20, 20));
    bay(kit, QRect(148, hpY, 20, 20));
    kit.caption(QRect(125, hpY + 22, 20, 9), QStringLiteral("1"), FontKit::SansBold, 8, kCaption);
    kit.caption(QRect(148, hpY + 22, 20, 9), QStringLiteral("2"), FontKit::SansBold, 8, kCaption);
    if (!meterView) {
        // The tall free column carries the model name, read bottom to top.
        QPainter &p = kit.painter();
        p.save();
        p.translate(152, 420);
        p.rotate(-90);
        // The model name is a logotype engraved in the panel, not text to read.
        kit.setIncidentalCaptions(true);
        kit.caption(QRect(0, -13, 220, 22), QStringLiteral("KX460"), FontKit::SansBold, 20,
                    QColor(70, 72, 78), Qt::AlignLeft | Qt::AlignVCenter);
        kit.setIncidentalCaptions(false);
        p.restore();
    }
}

/*
 * Turns parameter values into display text and typed text back into values, steered by the entry's
 * format. For measured quantities, toText asks ValueLaws for the physical number and prints it,
 * while fromText parses a number and has nearest() search for the value whose law result comes
 * closest; both directions use the same law, so they agree. For choices, the typed text is
 * compared with the display texts or read as an index. Measured input outside the range ends at a
 * limit, whereas an index outside it is an error. No state is kept between calls.
 */
#include "ParamText.h"

#include "TextParser.h"
#include "ValueLaws.h"
#include "device/DriverTypes.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kxvdev {

using namespace kxdriver;

namespace {

constexpr std::array<const char *, 5> kHpfTexts = {"40Hz", "60Hz", "80Hz", "100Hz", "120Hz"};
// Same order as kHpfTexts: the index is the parameter value in both, so the two must change
// together.
constexpr std::array<int, 5> kHpfHz = {40, 60, 80, 100, 120};
constexpr std::array<const char *, 3> kReverbTypes = {"HALL", "ROOM", "PLATE"};
constexpr std::array<const char *, 4> kDigitalModes = {"A:ADAT B:ADAT", "A:ADAT B:S/PDIF",
                                                       "A:S/PDIF B:ADAT", "A:S/PDIF B:S/PDIF"};
// The index is the parameter value and is also passed to ValueLaws::ratio(). The last entry must
// remain the infinite one, since fromText picks it by position.
constexpr std::array<const char *, 10> kRatios = {"1:1", "1.5:1", "2:1",  "3:1",  "4:1",
                                                  "6:1", "8:1",   "10:1", "20:1", "inf:1"};
constexpr std::array<const char *, 4> kPairs = {"1/2", "3/4", "5/6", "7/8"};

// The pattern must hold exactly one floating-point conversion. The text is cut at 31 characters.
std::string format(const char *pattern, double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// "-0.0" must not appear: a value that rounds to zero prints as zero.
double noNegativeZero(double value, double resolution)
{
    // With a resolution of 0.01, -0.004 becomes 0.0 while -0.006 is kept and prints as -0.01.
    return std::fabs(value) < resolution / 2 ? 0.0 : value;
}

std::string signedDb(double db, const char *pattern)
{
    db = noNegativeZero(db, 0.01);
    // printf writes the minus sign itself, so only the plus is added; zero gets no sign.
    return db > 0 ? "+" + format(pattern, db) : format(pattern, db);
}

// Three significant digits, the way frequencies and times are written on panels.
std::string significant(double value)
{
    // The number of decimals falls as the value grows: 1.12, 31.5, 250. Below 1 it stays at two
    // decimals, as in 0.10.
    if (value >= 100)
        return format("%.0f", value);
    if (value >= 10)
        return format("%.1f", value);
    return format("%.2f", value);
}

// Trims trailing zeros of a fraction: "1.40" -> "1.4", "20.0" -> "20".
std::string trimmed(std::string text)
{
    // Without this check a whole number would lose its own zeros: "100" would become "1".
    if (text.find('.') == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string frequencyText(double hz)
{
    // 1120 is divided to 1.12 and gives "1.12kHz"; 20000 gives "20.0", trimmed to "20kHz".
    if (hz >= 1000)
        return trimmed(significant(hz / 1000.0)) + "kHz";
    return trimmed(significant(hz)) + "Hz";
}

// Values 0..3 are mixes and 4..11 DAW pairs for both formats; from 12 on the format decides. Value
// 6 gives first = (6 - 4) * 2 + 1 = 5, so "DAW Out 5/6". Line value 17 is port B with pair (17 -
// 12) % 4 = 1, so "ADAT B In 3/4". Digital routing must not exceed 15, as value - 12 indexes the
// four pairs.
std::string routingText(ParamFormat format, int32_t value)
{
    char buffer[32];
    if (value < 4) {
        std::snprintf(buffer, sizeof buffer, "Mix %d L/R", value + 1);
    } else if (value < 12) {
        const int first = (value - 4) * 2 + 1;
        std::snprintf(buffer, sizeof buffer, "DAW Out %d/%d", first, first + 1);
    } else if (format == ParamFormat::DigitalRouting) {
        std::snprintf(buffer, sizeof buffer, "Analog In %s",
                      kPairs[static_cast<size_t>(value - 12)]);
    } else {
        const char port = value < 16 ? 'A' : 'B';
        std::snprintf(buffer, sizeof buffer, "ADAT %c In %s", port,
                      kPairs[static_cast<size_t>((value - 12) % 4)]);
    }
    return buffer;
}

// Index of the normalized text among the normalized choices, or -1.
template <size_t N>
int matchChoice(const std::string &normalized, const std::array<const char *, N> &choices)
{
    for (size_t i = 0; i < N; ++i) {
        // The choices are normalized too, so the display spelling in the arrays need not match the
        // normalized form of the input.
        if (TextParser::normalize(choices[i]) == normalized)
            return static_cast<int>(i);
    }
    return -1;
}

// This and the next functions give the value laws the one signature nearest() accepts. Most ignore
// the entry; linearLaw needs it for the offset.
double faderLaw(const ParamInfo &, int32_t v)
{
    return ValueLaws::faderDb(v);
}
double reverbLaw(const ParamInfo &, int32_t v)
{
    return ValueLaws::reverbSeconds(v);
}
double frequencyLaw(const ParamInfo &, int32_t v)
{
    return ValueLaws::frequencyHz(v);
}
double qualityLaw(const ParamInfo &, int32_t v)
{
    return ValueLaws::quality(v);
}
double attackLaw(const ParamInfo &, int32_t v)
{
    return ValueLaws::attackMs(v);
}
double releaseLaw(const ParamInfo &, int32_t v)
{
    return ValueLaws::releaseMs(v);
}
double gainLaw(const ParamInfo &, int32_t v)
{
    return ValueLaws::gainDb(v);
}
double attenuatorLaw(const ParamInfo &, int32_t v)
{
    return ValueLaws::attenuatorDb(v);
}
double linearLaw(const ParamInfo &info, int32_t v)
{
    return v + info.offset;
}
// Make-up gain moves in half decibels: 48 is 24.0 dB.
double halfLaw(const ParamInfo &, int32_t v)
{
    return v / 2.0;
}
// Gives the reduction as a positive amount, 125 as 12.5; toText adds the minus and fromText drops
// it.
double tenthLaw(const ParamInfo &, int32_t v)
{
    return v / 10.0;
}

// Reads "<number><unit>" with the unit optional; the unit list is tried in order.
std::optional<double> numberWithUnit(std::string text,
                                     std::initializer_list<std::string_view> units)
{
    // Stops at the first unit found, so at most one is removed. The text is a copy because
    // stripping changes it.
    for (std::string_view unit : units) {
        if (TextParser::stripSuffix(text, unit))
            break;
    }
    return TextParser::number(text);
}

std::optional<double> decibels(const std::string &normalized)
{
    return numberWithUnit(normalized, {"db"});
}

std::optional<double> hertz(std::string text)
{
    double scale = 1.0;
    // The longer unit has to be tried first: taking "hz" off "1.12khz" would leave "1.12k", which
    // is no number. A number without a unit is in hertz.
    if (TextParser::stripSuffix(text, "khz") || TextParser::stripSuffix(text, "k"))
        scale = 1000.0;
    else
        TextParser::stripSuffix(text, "hz");
    const auto n = TextParser::number(text);
    if (!n)
        return std::nullopt;
    return *n * scale;
}

std::optional<double> milliseconds(std::string text)
{
    // Tested before "s", which would otherwise match the end of "20ms" and leave "20m". A bare
    // number counts as milliseconds, and "0.5s" becomes 500.
    if (TextParser::stripSuffix(text, "ms") || TextParser::stripSuffix(text, "msec"))
        return TextParser::number(text);
    if (TextParser::stripSuffix(text, "sec") || TextParser::stripSuffix(text, "s")) {
        const auto n = TextParser::number(text);
        return n ? std::optional<double>(*n * 1000.0) : std::nullopt;
    }
    return TextParser::number(text);
}

std::optional<double> seconds(std::string text)
{
    // The same order as in milliseconds(), but here a bare number means seconds and "500ms"
    // becomes 0.5.
    if (TextParser::stripSuffix(text, "ms")) {
        const auto n = TextParser::number(text);
        return n ? std::optional<double>(*n / 1000.0) : std::nullopt;
    }
    if (!TextParser::stripSuffix(text, "sec"))
        TextParser::stripSuffix(text, "s");
    return TextParser::number(text);
}

int32_t clampTo(const ParamInfo &info, long value)
{
    // Both limits are tested before the cast, so only a number within the range is narrowed.
    if (value < info.min)
        return info.min;
    if (value > info.max)
        return info.max;
    return static_cast<int32_t>(value);
}

} // namespace

// Expects v within info's range, as ParamMetadata::toText ensures: several cases use it directly
// as an array index.
std::string ParamText::toText(const ParamInfo &info, int32_t v)
{
    char buffer[32];
    switch (info.format) {
    case ParamFormat::Switch:
        return v ? "ON" : "OFF";
    case ParamFormat::Fader:
        // The bottom step is silence and has no finite level, so it is named instead of computed.
        if (v <= 0)
            return "-inf";
        return signedDb(ValueLaws::faderDb(v), "%.2f");
    case ParamFormat::Pan:
        if (v == 0)
            return "C";
        // The side is carried by the letter, so the number is printed without a sign: -5 gives
        // "L5".
        std::snprintf(buffer, sizeof buffer, "%c%d", v < 0 ? 'L' : 'R', v < 0 ? -v : v);
        return buffer;
    case ParamFormat::MixIndex:
        std::snprintf(buffer, sizeof buffer, "MIX %d", v + 1);
        return buffer;
    case ParamFormat::HpfFrequency:
        return kHpfTexts[static_cast<size_t>(v)];
    case ParamFormat::Patch:
        if (v == 0)
            return "OFF";
        std::snprintf(buffer, sizeof buffer, "FX %d", v);
        return buffer;
    case ParamFormat::LineRouting:
    case ParamFormat::DigitalRouting:
        return routingText(info.format, v);
    case ParamFormat::DigitalMode:
        return kDigitalModes[static_cast<size_t>(v)];
    case ParamFormat::KnobEnables: {
        std::string text;
        for (size_t r = 0; r < kPairs.size(); ++r) {
            // Bit r stands for pair r: v = 5 has bits 0 and 2 set and gives "1/2,5/6".
            if (v & (1 << r))
                text += (text.empty() ? "" : ",") + std::string(kPairs[r]);
        }
        return text.empty() ? "NONE" : text;
    }
    case ParamFormat::ReverbType:
        return kReverbTypes[static_cast<size_t>(v)];
    case ParamFormat::ReverbTime:
        return format("%.1fs", ValueLaws::reverbSeconds(v));
    case ParamFormat::EffectGain:
        return signedDb(ValueLaws::gainDb(v), "%.1fdB");
    case ParamFormat::Frequency:
        return frequencyText(ValueLaws::frequencyHz(v));
    case ParamFormat::Quality:
        return format("%.2f", ValueLaws::quality(v));
    case ParamFormat::Threshold:
        std::snprintf(buffer, sizeof buffer, "%ddB", v + info.offset);
        return buffer;
    case ParamFormat::Ratio:
        return kRatios[static_cast<size_t>(v)];
    case ParamFormat::AttackTime:
        return significant(ValueLaws::attackMs(v)) + "ms";
    case ParamFormat::ReleaseTime:
        return significant(ValueLaws::releaseMs(v)) + "ms";
    case ParamFormat::Makeup:
        return signedDb(v / 2.0, "%.1fdB");
    case ParamFormat::Percent:
        std::snprintf(buffer, sizeof buffer, "%d%%", v);
        return buffer;
    case ParamFormat::Milliseconds:
        std::snprintf(buffer, sizeof buffer, "%dms", v);
        return buffer;
    case ParamFormat::Attenuator:
        if (v <= 0)
            return "-inf";
        return signedDb(ValueLaws::attenuatorDb(v), "%.1fdB");
    case ParamFormat::GainReduction:
        // The negation is done on the integer, so v = 0 gives plain 0 and prints "0.0dB".
        return signedDb(-v / 10.0, "%.1fdB");
    }
    return std::to_string(v);
}

// Tries each value of the range, so a law needs no inverse. A target beyond either end gets the
// value at that end. With logarithmic set, closeness is measured as a ratio, as suits frequencies
// and times: between steps of 100 and 1000, a target of 400 goes to 1000 (factor 2.5) and not to
// 100 (factor 4). The target must then be above zero, which the callers check.
int32_t ParamText::nearest(const ParamInfo &info, double target,
                           double (*law)(const ParamInfo &, int32_t), bool logarithmic)
{
    int32_t best = info.min;
    // Negative means that no candidate has been measured yet; real distances are zero or more.
    double bestDistance = -1;
    for (int32_t v = info.min; v <= info.max; ++v) {
        const double x = law(info, v);
        if (x <= ValueLaws::kSilentDb)
            continue; // -inf is chosen only by name or by falling below the law
        const double distance =
            logarithmic ? std::fabs(std::log(x) - std::log(target)) : std::fabs(x - target);
        // The margin keeps rounding noise from deciding a tie, so the lower value wins. A make-up
        // of 0.25 dB is equally far from value 0 (0.0) and value 1 (0.5) and gives 0.
        if (bestDistance < 0 || distance < bestDistance - 1e-9) {
            best = v;
            bestDistance = distance;
        }
    }
    return best;
}

int32_t ParamText::fromText(const ParamInfo &info, std::string_view text, int32_t *value)
{
    const std::string s = TextParser::normalize(text);
    if (s.empty())
        return kErrInvalidArg;
    int32_t result = 0;
    // For indices, which are refused when out of range rather than clamped: the closest index
    // would be an unrelated choice.
    auto choose = [&](long index) {
        if (index < info.min || index > info.max)
            return kErrOutOfRange;
        result = static_cast<int32_t>(index);
        return kOk;
    };
    // Carries the outcome of choose() past the switch; text that cannot be read returns at once.
    int32_t status = kOk;

    switch (info.format) {
    case ParamFormat::Switch:
        if (s == "on" || s == "1" || s == "true" || s == "yes")
            result = 1;
        else if (s == "off" || s == "0" || s == "false" || s == "no")
            result = 0;
        else
            return kErrInvalidArg;
        break;
    case ParamFormat::Fader:
    case ParamFormat::Attenuator: {
        const bool fader = info.format == ParamFormat::Fader;
        std::string t = s;
        TextParser::stripSuffix(t, "db");
        if (TextParser::isInfinity(t)) {
            result = info.min;
            break;
        }
        const auto db = TextParser::number(t);
        if (!db)
            return kErrInvalidArg;
        // Below the lowest finite step by more than half a step: silence.
        const double lowest = fader ? ValueLaws::faderDb(1) : ValueLaws::attenuatorDb(1);
        const double halfStep = fader ? 1.25 / 2 : 0.25;
        // nearest() skips the silent step and would answer value 1 for however low a number. If
        // the lowest attenuator step is -29.5, then -29.7 still goes to it and -30 becomes
        // silence.
        if (*db < lowest - halfStep) {
            result = info.min;
            break;
        }
        result = nearest(info, *db, fader ? faderLaw : attenuatorLaw, false);
        break;
    }
    case ParamFormat::Pan: {
        std::string t = s;
        if (t == "c" || t == "center" || t == "centre") {
            result = 0;
            break;
        }
        // Zero means no side letter was given; the number then keeps its own sign, so "-5" is the
        // same as "l5".
        int sign = 0;
        if (TextParser::stripPrefix(t, "l"))
            sign = -1;
        else if (TextParser::stripPrefix(t, "r"))
            sign = 1;
        const auto n = TextParser::number(t);
        // After a side letter a further sign is refused, so "l-5" and "r+5" are errors instead of
        // guesses.
        if (!n || (sign != 0 && *n < 0) || (sign != 0 && t[0] == '+'))
            return kErrInvalidArg;
        const double signedValue = sign == 0 ? *n : sign * *n;
        // "l3" gives -3; "l20" gives -20 and is clamped to -16.
        result = clampTo(info, std::lround(signedValue));
        break;
    }
    case ParamFormat::MixIndex: {
        std::string t = s;
        TextParser::stripPrefix(t, "mix");
        const auto n = TextParser::number(t);
        if (!n || *n != std::floor(*n))
            return kErrInvalidArg;
        // Mixes are shown from 1 but stored from 0: "mix 3" gives 2, and "mix 7" gives 6, which is
        // out of range.
        status = choose(std::lround(*n) - 1);
        break;
    }
    case ParamFormat::HpfFrequency: {
        const auto hz = hertz(s);
        if (!hz)
            return kErrInvalidArg;
        size_t best = 0;
        for (size_t i = 1; i < kHpfHz.size(); ++i) {
            // The strict comparison keeps the lower step on a tie: 70 is 10 away from both 60 and
            // 80 and stays at 60Hz.
            if (std::fabs(kHpfHz[i] - *hz) < std::fabs(kHpfHz[best] - *hz))
                best = i;
        }
        result = static_cast<int32_t>(best);
        break;
    }
    case ParamFormat::Patch: {
        std::string t = s;
        if (t == "off" || t == "none") {
            result = 0;
            break;
        }
        TextParser::stripPrefix(t, "fx");
        const auto n = TextParser::number(t);
        if (!n || *n != std::floor(*n))
            return kErrInvalidArg;
        // Unlike the mixes, effect units are stored by the number shown, since 0 is taken by
        // "off".
        status = choose(std::lround(*n));
        break;
    }
    case ParamFormat::LineRouting:
    case ParamFormat::DigitalRouting: {
        for (int32_t v = info.min; v <= info.max; ++v) {
            // Comparing with the generated texts keeps reading and writing in step without a
            // second table.
            if (TextParser::normalize(routingText(info.format, v)) == s) {
                *value = v;
                return kOk;
            }
        }
        const auto n = TextParser::number(s);
        if (!n || *n != std::floor(*n))
            return kErrInvalidArg;
        // A bare number is the stored value, counted from 0: "4" means "DAW Out 1/2".
        status = choose(std::lround(*n));
        break;
    }
    case ParamFormat::DigitalMode:
    case ParamFormat::ReverbType:
    case ParamFormat::Ratio: {
        int index = info.format == ParamFormat::DigitalMode ? matchChoice(s, kDigitalModes)
            : info.format == ParamFormat::ReverbType        ? matchChoice(s, kReverbTypes)
                                                            : matchChoice(s, kRatios);
        // A ratio that is not one of the listed texts is read as a number, so "3" means 3:1 and
        // not index 3.
        if (index < 0 && info.format == ParamFormat::Ratio) {
            std::string t = s;
            TextParser::stripSuffix(t, ":1");
            if (TextParser::isInfinity(t)) {
                index = static_cast<int>(kRatios.size()) - 1;
            } else if (const auto r = TextParser::number(t); r && *r >= 1.0) {
                index = 0;
                // The infinite step is left out of the distance search. Ties keep the lower ratio,
                // because only a strictly smaller distance replaces the index.
                for (int i = 1; i < static_cast<int>(kRatios.size()) - 1; ++i) {
                    if (std::fabs(ValueLaws::ratio(i) - *r)
                        < std::fabs(ValueLaws::ratio(index) - *r))
                        index = i;
                }
                // Beyond 20:1 the nearest step is the limiter.
                if (*r > 30.0)
                    index = static_cast<int>(kRatios.size()) - 1;
            } else {
                return kErrInvalidArg;
            }
        }
        // Only digital mode and reverb type can arrive here unmatched, as the ratio branch has
        // found an index or returned. A bare number is then the index: "2" is "PLATE".
        if (index < 0) {
            const auto n = TextParser::number(s);
            if (!n || *n != std::floor(*n))
                return kErrInvalidArg;
            index = static_cast<int>(std::lround(*n));
        }
        status = choose(index);
        break;
    }
    case ParamFormat::KnobEnables: {
        if (s == "none") {
            result = 0;
            break;
        }
        if (const auto n = TextParser::number(s)) {
            if (*n != std::floor(*n))
                return kErrInvalidArg;
            // A bare number is the whole mask: "5" enables 1/2 and 5/6.
            status = choose(std::lround(*n));
            break;
        }
        size_t start = 0;
        // The comparison includes the end of the text, so a trailing comma yields an empty token
        // and is refused instead of passing unnoticed.
        while (start <= s.size()) {
            const size_t comma = s.find(',', start);
            const std::string token =
                s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const int pair = matchChoice(token, kPairs);
            if (pair < 0)
                return kErrInvalidArg;
            // Order and repeats do not matter: "5/6,1/2" gives 4 | 1 = 5, and naming a pair twice
            // sets the same bit.
            result |= 1 << pair;
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        break;
    }
    case ParamFormat::ReverbTime: {
        const auto sec = seconds(s);
        if (!sec)
            return kErrInvalidArg;
        result = nearest(info, *sec, reverbLaw, false);
        break;
    }
    case ParamFormat::EffectGain:
    case ParamFormat::Makeup: {
        const auto db = decibels(s);
        if (!db)
            return kErrInvalidArg;
        // For make-up, 3.3 dB is 0.3 from value 6 (3.0) and 0.2 from value 7 (3.5), so the result
        // is 7.
        result = nearest(info, *db, info.format == ParamFormat::Makeup ? halfLaw : gainLaw, false);
        break;
    }
    case ParamFormat::Frequency: {
        const auto hz = hertz(s);
        // Zero and negative numbers have no logarithm, which the search below needs.
        if (!hz || *hz <= 0)
            return kErrInvalidArg;
        result = nearest(info, *hz, frequencyLaw, true);
        break;
    }
    case ParamFormat::Quality: {
        std::string t = s;
        TextParser::stripPrefix(t, "q");
        const auto q = TextParser::number(t);
        if (!q || *q <= 0)
            return kErrInvalidArg;
        result = nearest(info, *q, qualityLaw, true);
        break;
    }
    case ParamFormat::Threshold: {
        const auto db = decibels(s);
        if (!db)
            return kErrInvalidArg;
        // The offset makes the result depend on the entry: "-20" is value 40 for the compressor
        // (offset -60) and 60 for the gate (offset -80).
        result = nearest(info, *db, linearLaw, false);
        break;
    }
    case ParamFormat::AttackTime:
    case ParamFormat::ReleaseTime: {
        const auto ms = milliseconds(s);
        if (!ms || *ms <= 0)
            return kErrInvalidArg;
        result = nearest(info, *ms, info.format == ParamFormat::AttackTime ? attackLaw : releaseLaw,
                         true);
        break;
    }
    case ParamFormat::Percent: {
        const auto n = numberWithUnit(s, {"%"});
        if (!n)
            return kErrInvalidArg;
        // Fractions are rounded, halves away from zero: "49.5" gives 50, and "150" is clamped to
        // 100.
        result = clampTo(info, std::lround(*n));
        break;
    }
    case ParamFormat::Milliseconds: {
        const auto ms = milliseconds(s);
        // Zero is accepted here, unlike for attack and release, because the value is rounded
        // directly and no logarithm is taken.
        if (!ms)
            return kErrInvalidArg;
        result = clampTo(info, std::lround(*ms));
        break;
    }
    case ParamFormat::GainReduction: {
        // "-12.5db" and "12.5" both become the amount 12.5, which tenthLaw reaches at value 125.
        const auto db = decibels(s);
        if (!db)
            return kErrInvalidArg;
        // Reduction reads as a negative level; a positive number means the same amount.
        result = nearest(info, std::fabs(*db), tenthLaw, false);
        break;
    }
    }
    // On failure the caller's value is left as it was.
    if (status != kOk)
        return status;
    *value = result;
    return kOk;
}

} // namespace kxvdev

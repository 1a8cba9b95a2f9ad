/*
 * Saves the stored parameters to a stream as a preset block and loads them back through the model.
 * The block is little-endian: an 8-byte header of magic, version and record count, then 6 bytes
 * per parameter for its id and value, so three parameters take 26 bytes. Saving takes the model's
 * copy of the values, while loading compares with what the device holds.
 */
#include "FxStateComponent.h"

#include "FxParamModel.h"

#include <QByteArray>
#include <QList>
#include <QPair>

using namespace Quellmar;

namespace {

constexpr char kMagic[4] = {'K', 'X', 'F', 'S'};
constexpr uint16_t kVersion = 1;

void put16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xFF)).append(char(v >> 8));
}

void put32(QByteArray &out, int32_t v)
{
    // The unsigned cast keeps the bit pattern of negative values: -2 is written as FE FF FF FF.
    for (int i = 0; i < 4; ++i)
        out.append(char(uint32_t(v) >> (8 * i)));
}

uint16_t get16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

int32_t get32(const uint8_t *p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                   | uint32_t(p[3]) << 24);
}

bool readExactly(IBStream *stream, void *buffer, int32_t size)
{
    int32_t got = 0;
    // A short read counts as a failure, so a truncated block is refused.
    return stream->read(buffer, size, &got) >= 0 && got == size;
}

} // namespace

FxStateComponent::FxStateComponent(FxParamModel &model, QList<uint16_t> storedIds)
    : m_model(model), m_storedIds(std::move(storedIds))
{}

tresult FxStateComponent::getState(IBStream *state)
{
    if (!state)
        return kInternalError;
    QByteArray block(kMagic, 4);
    put16(block, kVersion);
    put16(block, uint16_t(m_storedIds.size()));
    for (uint16_t id : m_storedIds) {
        put16(block, id);
        put32(block, m_model.value(id));
    }
    int32_t written = 0;
    const tresult result = state->write(block.constData(), int32_t(block.size()), &written);
    return result == kResultOk && written == block.size() ? kResultOk : kResultFalse;
}

tresult FxStateComponent::setState(IBStream *state)
{
    if (!state)
        return kInternalError;
    uint8_t header[8];
    if (!readExactly(state, header, 8)
        || QByteArray(reinterpret_cast<char *>(header), 4) != QByteArray(kMagic, 4))
        return kResultFalse;
    const uint16_t count = get16(header + 6);
    // Later versions are accepted too, which relies on them keeping this header and record layout.
    if (get16(header + 4) < 1 || count > kMaxRecords)
        return kResultFalse;
    // Records are collected first and applied only once all have been read, so a block that breaks
    // off midway changes nothing on the device.
    QList<QPair<uint16_t, int32_t>> values;
    for (int i = 0; i < count; ++i) {
        uint8_t record[6];
        if (!readExactly(state, record, 6))
            return kResultFalse;
        const uint16_t id = get16(record);
        // An id that is not stored here is skipped after its six bytes are read, which keeps the
        // next record aligned.
        if (m_storedIds.contains(id))
            values.append({id, get32(record + 2)});
    }
    // Only what differs goes to the device, in one burst: switching between
    // two settings, or loading a preset close to the current one, writes the
    // parameters that change. A linked pair's partner unit may differ, so
    // then every value goes (to both units).
    const bool mirrored =
        m_model.mirrorChannel() >= 0 && m_model.mirrorChannel() != m_model.channel();
    for (const auto &[id, value] : values)
        if (mirrored || !m_model.deviceHolds(id, value))
            m_model.setValue(id, value);
    return kResultOk;
}

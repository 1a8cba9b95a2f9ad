#pragma once

#include "effects/IStateComponent.h"

#include <QList>

#include <cstdint>

class FxParamModel;

// An effect's preset state: the values of its stored parameters as the
// device holds them. Block layout (little-endian): "KXFS", version (uint16,
// 1), count (uint16), then count records of id (uint16) and value (int32).
//
// Reading takes the whole block before it changes anything, so a damaged
// block leaves the device as it was; ids the effect does not store are
// skipped (a later version may add parameters) and values are clamped to
// their ranges by the device's model. Only the values that differ from the
// unit's are written.
class FxStateComponent final : public Quellmar::IStateComponent
{
public:
    static constexpr int kMaxRecords = 256;

    FxStateComponent(FxParamModel &model, QList<uint16_t> storedIds);

    Quellmar::tresult getState(Quellmar::IBStream *state) override;
    Quellmar::tresult setState(Quellmar::IBStream *state) override;

private:
    FxParamModel &m_model;
    QList<uint16_t> m_storedIds;
};

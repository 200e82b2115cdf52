#pragma once
// The loading and recall rules of the parameter image as pure functions over
// bytes, shared by ParameterImage and the image inspector.
#include "device/ChannelParameters.h"

#include <cstdint>
#include <span>

namespace veltra {

// System values from the 512-byte system block, with the load rules applied:
// preset above 10 -> 10, volumes above 80 -> 80, a selected group above 3 ->
// 0 (CH1). Writing the volume replacements back is the caller's part.
SystemValues DecodeSystemValues(std::span<const std::uint8_t> systemBlock);

// Limiter record with the recall limits applied. replaced[i] tells which bytes
// were replaced and must be written back.
// The record functions take spans of the full record size.
LimiterValues DecodeLimiter(std::span<const std::uint8_t> record,
                            std::array<bool, layout::slot::kLimiterSize>* replaced = nullptr);

EqBandValues DecodeEqBand(std::span<const std::uint8_t> record);
CrossoverValues DecodeCrossover(std::span<const std::uint8_t> record);

// Every field of group g (0..3) of a 256-byte slot, as a recall decodes it.
// Short input reads as zeros beyond its end; another group gives defaults.
GroupParameters DecodeGroup(std::span<const std::uint8_t> slot, int group);

float ReadFloat(std::span<const std::uint8_t> bytes);

} // namespace veltra

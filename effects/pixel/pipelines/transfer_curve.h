#pragma once
// The sRGB-style transfer curve between 8-bit encoded values and linear light, and the two tables
// through which the tilt-shift blurs convert their pictures: a power segment joined to a straight
// segment through black with equal value and equal slope at the break point.
#include <cstdint>
#include <vector>

namespace faldrex {

// Fields in this order; every field is a 32-bit float.
struct TransferCurve {
  float a = 0;             // offset of the power segment
  float gamma = 0;
  float invGamma = 0;
  float slope = 0;         // encoded value per unit of linear value on the straight segment
  float invSlope = 0;
  float encodedBreak = 0;  // the largest encoded value on the straight segment
  float linearBreak = 0;   // the largest linear value on the straight segment
  float invOnePlusA = 0;
};

// gamma 1 gives the identity for every value up to 10^7; a = 0 a pure power curve.
void pxTransferCurveSetup(TransferCurve& t, float a, float gamma);
TransferCurve& pxTransferCurveInit(TransferCurve& t, float a, float gamma);

// Encoded 0..1 to linear 0..1 and back; a value exactly on a break point takes the straight segment.
float pxTransferToLinear(const TransferCurve& t, float v);
float pxTransferFromLinear(const TransferCurve& t, float v);

// Indexed by an 8-bit encoded value: its linear value on the scale 0..65536.
using LinearizeTable = std::vector<std::uint16_t>;
// Indexed by a 16-bit linear value: its 8-bit encoded value.
using DelinearizeTable = std::vector<std::uint8_t>;

// Both scale by 256 and 65536 (not 255 and 65535) and truncate, so an 8-bit value that goes through
// both comes back as itself or one less.
LinearizeTable makeLinearizeTable(const TransferCurve& t);
DelinearizeTable makeDelinearizeTable(const TransferCurve& t);

// The curve both tilt-shift families use: a = 0.055, gamma = 2.4.
TransferCurve pxSrgbTransferCurve();

}  // namespace faldrex

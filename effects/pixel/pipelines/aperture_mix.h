#pragma once
// The aperture tilt-shift's rendering: per pixel, the sharp picture, one of three blurred copies, or
// a mix of two neighbouring ones, chosen by a focus field.
#include "pixel/core/node_args.h"
#include "pixel/core/region.h"
#include "pixel/pipelines/focus_fields.h"

// Four 8-bit BGR pictures of the source's size: the sharp copy, and copies blurred with the aperture
// kernel at a quarter of the strength, at half of it and at the full strength.
struct ApertureShiftState {
  IplImage* images[4];
};

namespace faldrex {

// Slots 0 to 3 the four pictures in state order, slot 4 the record's own copy of the field.
template <class Field>
using ApertureArgs = NodeArgs<const IplImage*, const IplImage*, const IplImage*, const IplImage*, Field>;
using ApertureRoundArgs = ApertureArgs<ApCircleFocus>;
using ApertureLineArgs = ApertureArgs<ApLineFocus>;

template <class Field>
ApertureArgs<Field> makeNodeArgs_shiftAp(const ApertureShiftState& state, const Field& field) {
  return ApertureArgs<Field>(state.images[0], state.images[1], state.images[2], state.images[3], field);
}
inline ApertureRoundArgs makeNodeArgs_shiftAp_round(const ApertureShiftState& state, const ApCircleFocus& field) {
  return makeNodeArgs_shiftAp(state, field);
}
inline ApertureLineArgs makeNodeArgs_shiftAp_line(const ApertureShiftState& state, const ApLineFocus& field) {
  return makeNodeArgs_shiftAp(state, field);
}

// Render into an 8-bit BGR dst; every pixel reads the four pictures at its full-picture position
// (origin + column, origin + row), so they must reach that far. The record's field is never
// changed. Return 0.
int runPipeline_shiftAp_round(ApertureRoundArgs& args, IplImage* dst, const RegionRect& region);
int runPipeline_shiftAp_line(ApertureLineArgs& args, IplImage* dst, const RegionRect& region);

}  // namespace faldrex

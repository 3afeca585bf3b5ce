// Lower and upper envelopes of a plane: multi-scale minimum or maximum pyramids whose coarse levels
// are blended into the finer ones.
#pragma once

namespace ormwell {

enum class Envelope { Lower, Upper };

// Replaces the w x h plane by its envelope; `weight` is the share of the coarse level at every
// depth. The upper envelope's first reduction goes through T5 (x in [0, 20], 200001 entries).
void envelopeOf(Envelope kind, float* plane, int width, int height, float weight, const float* T5);

// Every value v becomes T4[trunc(c x 10000)] with c = -v, at most 20.
void mapByT4(float* plane, int width, int height, const float* T4);

}  // namespace ormwell

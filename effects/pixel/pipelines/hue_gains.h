#pragma once
// The saturation gains of the five colour variants by hue: for a hue h (sextant s = h >> 12,
// position f = h & 4095) a gain k for pxHsvScaleSaturation, which multiplies the saturation by
// (k + 32768) / 32768. Sextant 5 also covers any hue outside the six sextants.
namespace faldrex {

// Lifts magenta-reds by 1.1, cuts yellow-greens through blues to 0.3.
constexpr int hueGain_color_1(int h) {
  const int f = h & 4095;
  switch (h >> 12) {
    case 0: return (f * -26215 + 13422592) >> 12;
    case 1:
    case 2:
    case 3: return -22938;
    case 4: return (f * 26215 - 93954048) >> 12;
    default: return 3277;
  }
}

// Lifts cyans and blues by 1.5, cuts the rest to 0.3.
constexpr int hueGain_color_2(int h) {
  const int f = h & 4095;
  switch (h >> 12) {
    case 2: return (f * 39322 - 93954048) >> 12;
    case 3: return 16384;
    case 4: return (f * -39322 + 67108864) >> 12;
    default: return -22938;
  }
}

// The same one sextant earlier: greens and cyans.
constexpr int hueGain_color_3(int h) {
  const int f = h & 4095;
  switch (h >> 12) {
    case 1: return (f * 39322 - 93954048) >> 12;
    case 2: return 16384;
    case 3: return (f * -39322 + 67108864) >> 12;
    default: return -22938;
  }
}

// Peaks at 1.5 on pure green, keeps yellow and cyan, cuts reds, blues and magentas to 0.3.
constexpr int hueGain_color_4(int h) {
  const int f = h & 4095;
  switch (h >> 12) {
    case 0: return (f * 22938 - 93954048) >> 12;
    case 1: return (f * 16384) >> 12;
    case 2: return (f * -16384 + 67108864) >> 12;
    case 3: return (f * -22938) >> 12;
    default: return -22938;
  }
}

// Peaks at 1.5 on yellow, cuts greens through magentas to 0.2.
constexpr int hueGain_color_5(int h) {
  const int f = h & 4095;
  switch (h >> 12) {
    case 0: return (f * 42598 - 107372544) >> 12;
    case 1: return (f * -16384 + 67108864) >> 12;
    case 2: return (f * -26214) >> 12;
    default: return -26214;
  }
}

}  // namespace faldrex

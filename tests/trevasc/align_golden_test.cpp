// AlignLDR on real exposures, compared with results recorded from the plain per-pixel searches:
// every faster form of the searches must find the same shifts, angles and errors and write the
// same planes.
#include "rotate_by_shear.h"
#include "support/capture_stdout.h"
#include "support/digest.h"
#include "support/photographs.h"
#include "support/test_images.h"
#include "trevasc/trevasc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using tarnwick::testing::fnv1a;
using tarnwick::testing::Planes;

// `p` turned by `degrees` about its centre and moved by (dx, dy), cut back to its size.
Planes turned(const Planes& p, double degrees, int dx, int dy) {
  // The copy supplies the size and storage; every sample is overwritten below.
  Planes out = p;
  for (int c = 0; c < 3; ++c) {
    const auto t = trevasc::CRotateByShear().rotate({p.plane[c].data(), p.width, p.height, p.width}, degrees, 0);
    // The turned plane may be larger than `p`, so its middle is cut out, offset by the shift. With
    // widths 110 and 100 and dx = 5, left is 5 - 5 = 0: column 0 of the output reads column 0
    // instead of 5, which moves the picture 5 to the right.
    const int left = (t.width() - p.width) / 2 - dx;
    const int top = (t.height() - p.height) / 2 - dy;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // The shift can carry the cut past the turned plane's edge; such pixels become 0 instead
        // of being read.
        const int sx = x + left;
        const int sy = y + top;
        out.at(c, x, y) = sx >= 0 && sx < t.width() && sy >= 0 && sy < t.height() ? t.row(sy)[sx] : 0;
      }
  }
  return out;
}

// Both frames come from one set. The turn and shift are applied to the moving frame before the
// alignment sees it, so a change to any input here needs new hashes.
struct Case {
  const char* set;
  double megapixels;
  int refFrame, movingFrame;
  double degrees;
  int dx, dy;
  int refineSteps, searchRotation;
  std::uint64_t traceHash, planesHash;
};

TEST(AlignLDRGolden, RealExposuresGiveTheRecordedTraceAndPlanes) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const Case cases[] = {
      {"Flowers", 0.3, 0, 1, 1.0, 0, 0, 1, 1, 0xa1530569754a002cull, 0x17511fb47a666c82ull},
      {"OldHouse", 0.6, 1, 0, -2.2, 5, -3, 2, 1, 0x393317525fdfb863ull, 0x5b8729804567a56full},
      {"Rovinia", 0.5, 2, 1, 0.7, -9, 4, 0, 1, 0xcec4c7afc68d9241ull, 0x5838f1fa17d542c6ull},
      {"OldHouse", 0.6, 0, 2, 0.0, 11, 6, 0, 0, 0x7c8e48b9da2330d0ull, 0xde234882c6736fffull},
      {"Rovinia", 0.5, 0, 1, 0.0, -3, -8, 0, 0, 0x21fc4897293dc3a7ull, 0x57afc8491763f6aeull},
  };
  for (const Case& c : cases) {
    const auto frames = tarnwick::testing::loadBracketSet(c.set, c.megapixels);
    Planes ref = tarnwick::testing::toPlanes(frames[std::size_t(c.refFrame)]);
    Planes moving = turned(tarnwick::testing::toPlanes(frames[std::size_t(c.movingFrame)]), c.degrees, c.dx, c.dy);
    // Gives the output buffers the reference's size. The hash below covers the whole buffers, so
    // samples that AlignLDR leaves unwritten count with the reference's values.
    Planes out = ref;
    LdrImage refImage{ref.width, ref.height, 1.0f, ref.plane[0].data(), ref.plane[1].data(), ref.plane[2].data()};
    LdrImage movingImage{moving.width, moving.height, 1.0f, moving.plane[0].data(), moving.plane[1].data(),
                         moving.plane[2].data()};
    LdrImage outImage{0, 0, 1.0f, out.plane[0].data(), out.plane[1].data(), out.plane[2].data()};
    // Must start before AlignLDR, because the text it prints is the trace that is hashed.
    tarnwick::testing::CapturedStdout capture;
    ASSERT_EQ(AlignLDR(&refImage, &movingImage, &outImage, c.refineSteps, c.searchRotation, nullptr), 0);
    const std::string trace = capture.finish();
    // The hash of no bytes is the starting value; each plane then continues from the previous
    // result, so the order of the planes matters too.
    std::uint64_t planes = fnv1a(nullptr, 0);
    for (const auto& plane : out.plane) planes = fnv1a(plane.data(), plane.size(), planes);
    EXPECT_EQ(fnv1a(trace.data(), trace.size()), c.traceHash)
        << c.set << " " << c.degrees << "\n" << trace;
    EXPECT_EQ(planes, c.planesHash) << c.set << " " << c.degrees;
  }
}

}  // namespace

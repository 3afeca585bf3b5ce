// Working planes in memory the caller hands over, reused as they are given back.
#include "plane_arena.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace {

using Zal::hdr::PlaneArena;

bool inside(const cv::Mat& plane, std::span<std::byte> block) {
  const auto* start = reinterpret_cast<const std::byte*>(plane.data);
  return start >= block.data() && start + plane.total() * plane.elemSize() <= block.data() + block.size();
}

constexpr int kSide = 64;
constexpr std::size_t kPlaneBytes = kSide * kSide * sizeof(float);

// Planes fill the blocks in turn without overlapping; a plane that fits in none of them still comes.
TEST(PlaneArena, PlacesPlanesInTheBlocksWhileTheyHoldThem) {
  std::vector<std::byte> first(2 * kPlaneBytes + 100), second(kPlaneBytes + 64);
  PlaneArena arena({std::span<std::byte>(first), std::span<std::byte>(second)});
  std::vector<cv::Mat> planes;
  for (int k = 0; k < 4; ++k) planes.push_back(arena.plane({kSide, kSide}, CV_32F));
  EXPECT_TRUE(inside(planes[0], first));
  EXPECT_TRUE(inside(planes[1], first));
  EXPECT_TRUE(inside(planes[2], second));
  EXPECT_FALSE(inside(planes[3], first) || inside(planes[3], second));
  for (std::size_t k = 0; k < planes.size(); ++k) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(planes[k].data) % 64, 0u) << k;
    planes[k].setTo(float(k));
  }
  for (std::size_t k = 0; k < planes.size(); ++k) EXPECT_EQ(cv::countNonZero(planes[k] != float(k)), 0) << k;
}

// A plane given back serves the next one that fits in it, also one taken outside the blocks.
TEST(PlaneArena, AFreedPlaneServesTheNextOne) {
  struct Case {
    const char* name;
    std::size_t blockBytes;
    cv::Size next;
  };
  const Case cases[] = {
      {"same size in a block", 2 * kPlaneBytes, {kSide, kSide}},
      {"smaller, in a block", 2 * kPlaneBytes, {kSide / 2, kSide}},
      {"same size, outside any block", 0, {kSide, kSide}},
  };
  for (const Case& c : cases) {
    std::vector<std::byte> block(c.blockBytes);
    PlaneArena arena({std::span<std::byte>(block)});
    cv::Mat plane = arena.plane({kSide, kSide}, CV_32F);
    const uchar* where = plane.data;
    plane.release();
    EXPECT_EQ(arena.plane(c.next, CV_32F).data, where) << c.name;
  }
}

// OpenCV computes an expression into the arena as into any image, and its steps' results land
// there too.
TEST(PlaneArena, ExpressionsGiveOpenCvsValues) {
  cv::Mat a(kSide, kSide, CV_32F), b(kSide, kSide, CV_32F);
  cv::randu(a, -2.0, 2.0);
  cv::randu(b, 0.1, 3.0);
  std::vector<std::byte> block(8 * kPlaneBytes);
  PlaneArena arena({std::span<std::byte>(block)});
  const cv::Mat expected = (1.0 - a).mul(b) / cv::max(b, 0.5);
  const cv::Mat got = arena.of(arena.of(arena.of(1.0 - a).mul(b)) / arena.of(cv::max(b, 0.5)));
  EXPECT_TRUE(inside(got, block));
  EXPECT_EQ(cv::norm(got, expected, cv::NORM_INF), 0.0);
}

}  // namespace

// Every blend mode in each of its eight loops (alpha kept or composed, three or four channels in
// the source and the layer) keeps the exact bytes it was first recorded with.
#include "ipl_image.h"
#include "pixel/blend/blend_modes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;

// Colours and coverage in every direction, with fully transparent and fully opaque runs.
IplPtr picture(int width, int height, int channels, int seed) {
  return makeImage(width, height, IPL_DEPTH_8U, channels, [=](int x, int y, int c) {
    if (c == 3) {
      // Values run from 0 to 299 so that both ends can be cut: those below 40 become 0 and those
      // above 255 become 255. With seed 3 in row 0, x = 0 gives 3 and so 0, x = 10 gives 193, and
      // x = 14 gives 269 and so 255.
      const int a = (x * 19 + y * 7 + seed) % 300;
      return a < 40 ? 0 : (a > 255 ? 255 : a);
    }
    // Each channel climbs at its own rate along x, and the x * y term keeps rows from being
    // shifted copies of each other. For x = 8, y = 4, c = 1 and seed 3 the sum is 264 + 64 + 4 +
    // 83 + 3 = 418, which wraps to 162.
    return (x * (29 + 4 * c) + y * (13 + seed % 5) + (x * y >> 3) + c * 83 + seed) % 256;
  });
}

// Loop k of mode m: k's bit 2 keeps alpha, bit 1 gives a four-channel source, bit 0 a four-channel
// layer. The opacity, the placement and whether the layer is enlarged or reduced vary with both.
std::uint64_t blendDigest(int m, int k) {
  // For example k = 5, binary 101, keeps alpha and pairs a three-channel source with a
  // four-channel layer.
  const bool keep = k & 4, source4 = k & 2, layer4 = k & 1;
  const IplPtr src = picture(97, 61, source4 ? 4 : 3, 3 + m);
  // An odd m + k takes the layer smaller than the 97 x 61 source, an even one the larger. The same
  // sum modulo 5 picks the placement below, so neighbouring loops differ in both.
  const IplPtr layer = (m + k) % 2 ? picture(41, 29, layer4 ? 4 : 3, 11 + k) : picture(150, 97, layer4 ? 4 : 3, 17 + k);
  // Four channels are needed when the source has them (k = 2, 3, 6, 7) and also when alpha is kept
  // over a three-channel source (k = 4, 5); k >= 2 covers both.
  IplPtr dst = makeImage(97, 61, IPL_DEPTH_8U, k >= 2 ? 4 : 3);
  // The range is 35 to 100, so the opacity is never 0, where the mode's formula would hardly show.
  // Mode 3 in loop 2 gets 35 + 43 = 78.
  const int opacity = 35 + (7 * m + 11 * k) % 66;
  // ASSERT macros can't be used in a function that returns a value, so a failed call is reported
  // here and the digest is still taken. The status tells a refused call from changed pixels.
  EXPECT_EQ(BlendModeTable[m].fn(src.get(), dst.get(), layer.get(), keep, opacity, (m + k) % 5, nullptr), 0);
  return testing::pixelDigest(dst.get());
}

// Rows follow the order of BlendModeTable and columns are loops 0 to 7. The mode's index also
// feeds the picture's seed, the opacity, the layer size and the placement, so a mode inserted in
// the middle changes the digests of those after it, and moving their rows is not enough. A missing
// row would be filled with zeros by the language. Any edit to the picture formula or to the sizes
// also calls for new values.
constexpr std::array<std::array<std::uint64_t, 8>, kBlendModeCount> kDigests = {{
    {0xc51e4625dadeab8dull, 0xbbc4c24c8a6e663cull, 0x6b198a8cfab2f0ddull, 0x892dad65a4ffc43full,
     0xd4b305e4fb700321ull, 0x96e0dd72da9aa737ull, 0xf052dc5e9ecd30a1ull, 0xc9a0e25cea30797full},
    {0x3e6370e26232acf2ull, 0xfc36a05c4756c94eull, 0xbbd630951c5daeaaull, 0x14d8ff0ff6d6c683ull,
     0xee21dffca0a5cefdull, 0x060b296d6306dbf1ull, 0xdd5f06fcf96f61c4ull, 0x2b480259b9fe18ceull},
    {0xd4de92e4b32cf7b7ull, 0x1e07ad60f10852a8ull, 0x9d1679c03caa2bdaull, 0x71d26678f61fefe8ull,
     0x13c0ce68860d6484ull, 0x39dbac17273f39ebull, 0x1c3e6a807c788d85ull, 0x2d209ee369e7fc77ull},
    {0x3f2fa7a2736c1e34ull, 0xb5450b02bbc8d42full, 0x98963b6fd63b18c6ull, 0xaaaeea9711b7c83aull,
     0xbb374c6885482a18ull, 0xf0dde945c9b3ec64ull, 0x5cea1f36cdef4005ull, 0x77d2a7c71779fe5eull},
    {0x505a28fb772e1c96ull, 0x12225b2ffc28377dull, 0x945d3c95c431e55full, 0x69b8a80ca7c97e5dull,
     0xebe069033155b0b5ull, 0x8a090dab9c33eddfull, 0xdb08fe61a4656ab7ull, 0x0ec04ee9c0e76824ull},
    {0xd0e55441b953bb25ull, 0x86a5a022342773ceull, 0x54d84ee661308a05ull, 0xceb1f05a26691a7eull,
     0x8d318deaf737d806ull, 0x83df24a5450832eaull, 0x14b5c77e028b7f84ull, 0x0805521044b630d9ull},
    {0xc2741d4309f450b1ull, 0xca3673f91b951c1cull, 0x7fbae61eb24d35bdull, 0xd26d7d6962cf07d1ull,
     0xad49177e053a6af3ull, 0x4e7a884a9d34494aull, 0xea20d19c74f1b180ull, 0xc6e5b729bf746657ull},
    {0xb6aa9eed17deda45ull, 0x3fa2240581de8c64ull, 0x3276c91f140d9997ull, 0xc4b50a68e99eed77ull,
     0xfacb0ea56b5cce2cull, 0xe32a54de902a61feull, 0x6339e131d95bb22eull, 0x6038655b6805484aull},
    {0x671649449aa29feaull, 0x8f9cbd2f58dc4b79ull, 0xc41b5396890eff09ull, 0x3b89e52a1cfc9edeull,
     0xfef6d1622b40ec56ull, 0xb8e5d6c7d8c7bab1ull, 0x7b3c5aa85203d1e6ull, 0xb47a8363ba8640b9ull},
    {0x400f1bd2420cb0feull, 0xa938791cfb580814ull, 0x647fd3334ab7a095ull, 0xa94fe291de5984e9ull,
     0x67ee3f78ebb866abull, 0x9ac50b150127cd82ull, 0x69d8ed4aae6bc937ull, 0x54651e795fdc0639ull},
    {0xebbde48268713812ull, 0xbc82a29f00cbdf26ull, 0x8463f16010d2ae06ull, 0x9db35bd98f71cb33ull,
     0xb367965f6ca5fc67ull, 0x81f55ab659395b30ull, 0xbc36e4648ce1df78ull, 0x7a6711eee8e84c2eull},
    {0x0689ca681a735137ull, 0x75284fd1baa20142ull, 0x9d998da696eabd25ull, 0xaf3cdae41fe83c3dull,
     0x274f07362fda077aull, 0x4522eec9467fb9c8ull, 0x30a87f62cf0d66e9ull, 0xd6f09a7b7f99e314ull},
    {0x6b7b5afde670716bull, 0x52cb46ad61b8586dull, 0x04010f7d947d29b0ull, 0xcc78cd9f67ca953eull,
     0xa3b43ece025c8fadull, 0xc8aec38e85b30cbdull, 0x869e47e6169c6389ull, 0xe2f966afe43a4c57ull},
    {0xb5aa7834aca5d3d8ull, 0x7ffe9e72a8a2e5a1ull, 0xf764887a241aca8cull, 0x9d48984072c1b747ull,
     0x5511e91b2e72e86aull, 0xb70ccc22bdd1cf4bull, 0x9b75cf4669401aa6ull, 0xc318b918dcb8a4abull},
    {0xd2efbbeba37ef7b7ull, 0x084999158063b60eull, 0xb5382c6fe8501a1dull, 0x94c95feb0ed22b1aull,
     0xce834af0d5912c98ull, 0x79687bcac40b9c29ull, 0x94c230ba19e36eeeull, 0x6ca80f66f5db3387ull},
    {0xb0870c8b6c61f06aull, 0xdb0bae3a263c83abull, 0x4c1aa95874e1316dull, 0x3b4503714f29a28eull,
     0x5915aaf44698220dull, 0x74a33c9f9a4e5d37ull, 0xfaa844146a52f7cbull, 0x2bb9957cffb3ba00ull},
    {0x57a020b37786dc2dull, 0xd4b92ba0a7aca7faull, 0x7e81fcf52ef60690ull, 0x8c24072755701bd9ull,
     0x845d44bf4d3e7730ull, 0x1b9d9a648aa5563aull, 0xc94dfe2b56474473ull, 0x79bd0b602b9cefc6ull},
    {0x0c2e8a82593b5454ull, 0xf0428b30202a50ceull, 0x3973e26a75913921ull, 0xc0bc5de5c6af5497ull,
     0x4b266f0726bfe88full, 0xb9f3919df553038full, 0x50252813e0114918ull, 0x63227e9ad34c2cdfull},
    {0x3fbf70bd45234394ull, 0x5808d3a3c8b194ccull, 0xa1312aae55442144ull, 0x0fe3d4f5a095c49dull,
     0xe5e022cad4a74b4eull, 0x8069f90c3d8df166ull, 0xd0f92d4148454990ull, 0x14a1d13f2e4375bcull},
    {0xadefaec1363b5c90ull, 0x55b007cdb1a3241bull, 0xa486e2ec4604bbf9ull, 0x7413830547dd72c1ull,
     0x25942d11b7a3477aull, 0x93a5fd423128aee7ull, 0x143feab06f93383cull, 0xf4d265ff8a35c793ull},
}};

TEST(BlendDigests, EveryModeAndLoopKeepsItsBytes) {
  // The message names mode and loop, which helps to find a cause: failures along one mode point to
  // its formula, failures of one loop across modes to the code that reads or writes that pixel
  // layout.
  for (int m = 0; m < kBlendModeCount; ++m)
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(blendDigest(m, k), kDigests[std::size_t(m)][std::size_t(k)]) << BlendModeNames[m] << ", loop " << k;
}

}  // namespace
}  // namespace faldrex

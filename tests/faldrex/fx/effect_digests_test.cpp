// Every built-in script, and the vignette and frame kinds, keep the exact bytes they were first
// recorded with: a digest per output, on a picture large enough to be worked on in many parts at
// once, so that any change of arithmetic or any seam between parts shows.
#include "effect_loader.h"
#include "fx/preset_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace faldrex::testing {
namespace {

// Colours in every direction with a grain of noise, so that blurs, levels and hue steps all have
// something to work on; an odd width gives padded rows.
IplPtr digestPicture() {
  // A row holds 483 * 3 = 1449 bytes, which is not a multiple of four, hence the padding. Every
  // digest below depends on this size and on the formula, so a change to either invalidates all of
  // them.
  return makeImage(483, 322, IPL_DEPTH_8U, 3, [](int x, int y, int c) {
    // The products wrap in unsigned 32-bit arithmetic, which is well defined and the same on every
    // platform. The shift keeps the top five bits, so the noise lies between 0 and 31.
    const std::uint32_t noise = (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 2246822519u ^ std::uint32_t(c) * 3266489917u) >> 27;
    // The product x * y is formed before the shift. At x = 100, y = 50, c = 1 the terms are 200,
    // 100 and 78 * 2 = 156; their sum 456 plus the noise leaves a value from 200 to 231 after the
    // remainder. No term is negative, so the result is always a byte.
    return int((x * (3 + c) / 2 + y * (5 - c) / 2 + (x * y >> 6) * (c + 1) + noise) % 256);
  });
}

// What one call of fx is asked to do. Preset -1 runs no script, and a null vignette or frame
// leaves that part out, so each can be recorded alone. The frame text begins with the number of
// its type.
struct FxRun {
  int preset;
  const char* vignette;
  const char* frame;
};

// Builds the picture, the output and the loader anew on each call, so a digest does not depend on
// which runs came before it. The output starts as a copy of the picture: a run that draws nothing
// gives the picture's own digest, not that of undefined memory.
std::uint64_t render(const FxRun& run) {
  const IplPtr picture = digestPicture();
  IplPtr out(cvCloneImage(picture.get()));
  RecordingLoader loader;
  // None of these sizes matches the 483 x 322 picture, so an effect image never lines up with it
  // pixel for pixel. The synthetic images are computed per pixel position, which makes the sizes
  // part of what the digests record.
  loader.stepWidth = 211, loader.stepHeight = 157, loader.maskWidth = 64, loader.maskHeight = 48;
  loader.frameWidth = 40, loader.frameHeight = 30;
  fx(picture.get(), out.get(), run.preset, run.vignette, run.frame, loader.callback(), nullptr, loader.user());
  return pixelDigest(out.get());
}

// Indexed by preset number, 0 to 152. More entries than kEffectPresetCount would not compile,
// while missing ones would be filled with zeros and fail their comparison. Equal entries are no
// slip of the pen by themselves: presets 73 and 77 share a digest, as do 104 and 112. A preset
// inserted in the middle of the table shifts every digest after it.
constexpr std::array<std::uint64_t, kEffectPresetCount> kPresetDigests = {
    0x633fe6746a65ec99ull, 0x0c0e4f3b4a85cebfull, 0xf6552aa58a8b8635ull, 0x691e2de0681e3f9dull,
    0xe0ae3e48248429e8ull, 0x790f00eb54e501a7ull, 0x07701ee9b7326af9ull, 0xea30e6a7d970f34eull,
    0xfc0829f67730c5b1ull, 0x09abf000ef5450c3ull, 0x772002a28da0188full, 0xf0e8f6aec480a1cfull,
    0x2c0ca2da7c50ea2eull, 0x2e847fadf5ed12d7ull, 0x9cfa91663fc94d44ull, 0xfd0828d6a0d37952ull,
    0x1898f409bdce1f8dull, 0xe9dc751e77a5cb2dull, 0x035d2a33bb078f29ull, 0x0d7d49cf9bea8a5aull,
    0xf03c188d41847a67ull, 0xb407bf59a57fd67aull, 0x62b033df9d685038ull, 0xfed58758713592acull,
    0x5a7266b46af07728ull, 0xf63c4f4a725adb09ull, 0x2300018a807b929aull, 0x9e5ad7f8316a390eull,
    0x22fdfe09399a613aull, 0xc4a257d5355188e8ull, 0x1d0a3293e7434a80ull, 0xe3c9bafedd405ce8ull,
    0x3ba6d4acb7df0958ull, 0x7f87236b35a369bdull, 0xce188cd2506de410ull, 0x74549d6213492c81ull,
    0xf7f152eab4d185c0ull, 0x97b262feb9b86da3ull, 0x6e6b9b460ee5a48dull, 0x51b6fb535f823432ull,
    0xfe119b86b4431cd6ull, 0xd90bb727694ba570ull, 0x9f1f0dc1f0003006ull, 0xc0a63e7d92f7f3d8ull,
    0x04b0eb4ae9c606b1ull, 0x73932b2c83ab14daull, 0xeb132808ae4ad5dbull, 0x78b406dad9b7a721ull,
    0xb307bf911e6ada64ull, 0x577ae1d724989f01ull, 0xb7679a05257991ddull, 0xddef10663aa14e08ull,
    0x0aa207de75afac7dull, 0x233a90cc24974bd6ull, 0xb571430fa27fbbfdull, 0xe822f788bd8ab62bull,
    0x4f8f21fe4d775fd9ull, 0xc317bc341d46912cull, 0x1d31d4f78612e790ull, 0x6ef6ecf6f4c9d824ull,
    0x52c69f18b7c7bdd7ull, 0x12e56c03b3e6559bull, 0xbe8b94b3ade3aa80ull, 0x9daf6e69d6de3c85ull,
    0xa542e0d3faa35121ull, 0xcd589e4d9a370d2full, 0x88a62436c878ef90ull, 0x9b4fc034a6e14fd2ull,
    0xa7cb28443365632bull, 0x2083bcc697a0b81cull, 0x675c412d358efbceull, 0x3b152c709e1598b9ull,
    0x3eaba158d33fbbedull, 0xe7badbb5944dcfdeull, 0x1b654bcefaa7ff17ull, 0x0082b2af69d47ceaull,
    0xa59a7e5a41706f16ull, 0xe7badbb5944dcfdeull, 0x522cfc67cf7dedbcull, 0x8e4ef3e4fee46448ull,
    0x246da54189ede3daull, 0x293f5f3e3384746aull, 0xa2b44b025efde1a7ull, 0xf922a543f5edcfa7ull,
    0xd8ba87f6aecbbbfaull, 0xb6fb7072249f2828ull, 0xa25f16559e1f41ceull, 0x2a6509371f519ddbull,
    0x1fe74eebd027cba1ull, 0x874263f49f120a2cull, 0xdf7702acec1eea6eull, 0xc59e54bc23036c3dull,
    0xe6bbcc78c0e5896full, 0xe66baa39ad73f9c7ull, 0xb79def768437cdb1ull, 0x2d804f9b059126e7ull,
    0xe93e9311ebbc1d5aull, 0xe26f1d6ce31f4c8aull, 0x17e1bf1a0f9b1c04ull, 0x717d763b0528e6cfull,
    0x3d548ee96825cab8ull, 0xb94d70f8d2f224a7ull, 0x424b35f1eb1390d3ull, 0x2f6dff39dd90a01aull,
    0x728241c75bae3f5aull, 0x4095da7f2f749eecull, 0x5420d4bd81657288ull, 0xf637563d9db705feull,
    0x2c3d8dff703e37bfull, 0xeb0360d0f5a514dfull, 0x3ada3cb38d67b701ull, 0xfaea74a43d976ef2ull,
    0x728241c75bae3f5aull, 0x2d904ac2c78776f8ull, 0x3d9bd000b8008e5eull, 0xa615ee84c2d5aa99ull,
    0xbc7ba5ff53b5afbeull, 0xaa92c3968044b7d0ull, 0xf5fb013048ea28fcull, 0x856107466dde506full,
    0xc61b5913c476ec13ull, 0xc741091636edfde5ull, 0x888a672c5d6e80dbull, 0xc06fa29e366a0076ull,
    0xb664bc49ad08e1e9ull, 0x1330ea2f78d87406ull, 0x9f1bde0dff8d3457ull, 0xe62812532df9eb4aull,
    0x438c898464f5803aull, 0xe2d1a9c6679882c8ull, 0xdfd6c2af2a163e74ull, 0xb48c75b6eabd5e5eull,
    0x87d789e558f1b43full, 0x18dc4393d0b5e76aull, 0x37bbe21f2e15d099ull, 0xa0cd43b3fd76ef8eull,
    0x74a850ffe74e94beull, 0x2e2adaba9bae1235ull, 0x724b60dc006cc05cull, 0xb96696c0bcc17d1dull,
    0x3fe2c046c655b835ull, 0x67908cb46fa9ba9cull, 0x2083d311d9c8941eull, 0x2a2660721ec3175eull,
    0xe1085a66cb48fc28ull, 0x0d46c980a5b13840ull, 0x140c22af1afb6cd1ull, 0x71f70b72828c0479ull,
    0x2f9057cc6a74a88bull, 0x1ac537c2b58c48a6ull, 0x9394f55fa181e28eull, 0x307f4fc9c990fad5ull,
    0xf47ec4429548b6b0ull,
};

TEST(EffectDigests, EveryPresetKeepsItsBytes) {
  // EXPECT rather than ASSERT lets the loop go on, so one run lists every preset whose bytes
  // changed, each with its script.
  for (int preset = 0; preset < kEffectPresetCount; ++preset)
    EXPECT_EQ(render({preset, nullptr, nullptr}), kPresetDigests[std::size_t(preset)])
        << "preset " << preset << ": " << EffectPresetTable[preset];
}

TEST(EffectDigests, VignetteAndFramesKeepTheirBytes) {
  // The first six rows use preset -1 to record the vignette and the frame types 1 to 5 each on
  // their own; the last one puts both over a script, so the order in which they are laid also
  // counts.
  const struct {
    FxRun run;
    std::uint64_t digest;
  } cases[] = {
      {{-1, "vignette_a.png", nullptr}, 0x9ca7cfb416c9b904ull},
      {{-1, nullptr, "1,0.05,frame_a.png"}, 0xeee6803504d2e3d0ull},
      {{-1, nullptr, "2,0.06,edge"}, 0xaf1e7f37d6af5842ull},
      {{-1, nullptr, "3,0.04,edge"}, 0xa8f9ef3182cd1b1cull},
      {{-1, nullptr, "4,0.05,0,60,9,leaf_a"}, 0x6798d2a75a390004ull},
      {{-1, nullptr, "5,0.05,2,80,11,leaf_a"}, 0x7b077f37b95d3302ull},
      {{17, "vignette_b.jpg", "3,0.05,edge"}, 0x1be823ba773999e4ull},
  };
  for (const auto& c : cases)
    EXPECT_EQ(render(c.run), c.digest) << "preset " << c.run.preset << ", vignette "
                                       << (c.run.vignette ? c.run.vignette : "none") << ", frame "
                                       << (c.run.frame ? c.run.frame : "none");
}

}  // namespace
}  // namespace faldrex::testing

// Preparing the shared photo: size, colour profile, JPEG quality.
#include "share_photo.h"
#include "support/write_seam.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tarnwick::share {
namespace {

// Each test writes a JPEG into a temporary folder, runs prepareSharePhoto on it in place and reads
// the same path back to check size, pixels or embedded profile. SetUp runs before every test and
// puts a freshly built sRGB profile on disk, whose bytes are also kept in memory for comparison.
// Colours are compared with a tolerance because JPEG is lossy; profiles and photos that must stay
// untouched are compared byte for byte.
struct BitmapRelease {
  void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapRelease>;

using Bgr = std::array<BYTE, 3>;

// Byte c of pixel x lies at x * bpp / 8 + c, so at 24 bits pixel 5 starts at byte 15. At 8 bits
// only colour[0] is used. Each row is asked for by number because FreeImage pads rows to a
// multiple of four bytes.
Bitmap filled(int width, int height, int bpp, Bgr colour) {
  Bitmap bitmap(FreeImage_Allocate(width, height, bpp));
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap.get(), y);
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < bpp / 8; ++c) line[x * bpp / 8 + c] = colour[c];
  }
  return bitmap;
}

// Takes over the handle and closes it, so the caller must not use it afterwards. The first save,
// with no buffer, only reports the size needed; the second fills the buffer.
std::vector<char> profileBytes(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<char> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// A wide-gamut RGB space (the primaries of the usual wide print space, gamma 2.2).
std::vector<char> wideGamutProfile() {
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  // The profile keeps its own copy of the curve, and the three entries are one and the same curve,
  // so it is freed once and before the profile is serialised.
  cmsFreeToneCurve(gamma);
  return profileBytes(profile);
}

class SharePhotoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    photo = folder.filePath(QStringLiteral("Photo.jpg"));
    srgbPath = folder.filePath(QStringLiteral("sRGB.icc"));
    srgb = profileBytes(cmsCreate_sRGBProfile());
    // Going out of scope closes and flushes the file, so the profile is complete on disk before a
    // test body passes its path on.
    QFile file(srgbPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(srgb.data(), qint64(srgb.size()));
  }

  // FreeImage copies the profile into the bitmap, so the const_cast never leads to a write into
  // the caller's bytes. An empty profile leaves the JPEG without one.
  void save(FIBITMAP* bitmap, const std::vector<char>& profile = {}) {
    if (!profile.empty())
      FreeImage_CreateICCProfile(bitmap, const_cast<char*>(profile.data()), long(profile.size()));
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, bitmap, QFile::encodeName(photo).constData(),
                               JPEG_QUALITYSUPERB));
  }

  Bitmap load() const {
    return Bitmap(FreeImage_Load(FIF_JPEG, QFile::encodeName(photo).constData(), 0));
  }

  // Counts three bytes a pixel, so it suits 24-bit bitmaps only: at 64 x 48 it reads row 24 from
  // byte 96.
  static Bgr centre(FIBITMAP* bitmap) {
    const BYTE* line = FreeImage_GetScanLine(bitmap, FreeImage_GetHeight(bitmap) / 2);
    const BYTE* pixel = line + FreeImage_GetWidth(bitmap) / 2 * 3;
    return {pixel[0], pixel[1], pixel[2]};
  }

  // Copies the bytes out, since the profile's memory belongs to the bitmap and goes with it. Empty
  // means that none is embedded.
  static std::vector<char> embedded(FIBITMAP* bitmap) {
    const FIICCPROFILE* profile = FreeImage_GetICCProfile(bitmap);
    if (!profile || !profile->data) return {};
    const char* data = static_cast<const char*>(profile->data);
    return {data, data + profile->size};
  }

  QTemporaryDir folder;
  QString photo;
  QString srgbPath;
  std::vector<char> srgb;
};

void expectNear(Bgr actual, Bgr expected, int tolerance) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
}

TEST_F(SharePhotoTest, TheLongerSideComesDownTo1600) {
  // 4000 x 3000 shrinks by 0.4 to 1600 x 1200. For 1601 x 10 the short side comes to 9.99 and is
  // cut to 9, not rounded; for 4000 x 1 it comes to 0.4 and is held at 1. Photos already within
  // 1600 are not enlarged.
  const struct {
    int width, height, expectedWidth, expectedHeight;
  } cases[] = {
      {4000, 3000, 1600, 1200}, {3000, 4000, 1200, 1600}, {1601, 10, 1600, 9},
      {1600, 1600, 1600, 1600}, {640, 480, 640, 480},     {4000, 1, 1600, 1},
  };
  for (const auto& c : cases) {
    save(filled(c.width, c.height, 24, {40, 90, 160}).get());
    ASSERT_TRUE(prepareSharePhoto(photo, srgbPath));
    const Bitmap result = load();
    ASSERT_TRUE(result);
    EXPECT_EQ(FreeImage_GetWidth(result.get()), unsigned(c.expectedWidth)) << c.width << "x" << c.height;
    EXPECT_EQ(FreeImage_GetHeight(result.get()), unsigned(c.expectedHeight)) << c.width << "x" << c.height;
  }
}

TEST_F(SharePhotoTest, AnEmbeddedProfileIsConvertedToSrgbAndReplacedByIt) {
  const Bgr wide = {40, 200, 60};  // a saturated green of the wide space
  const std::vector<char> profile = wideGamutProfile();
  save(filled(64, 48, 24, wide).get(), profile);
  ASSERT_TRUE(prepareSharePhoto(photo, srgbPath));

  // The expected colour comes from a separate lcms2 transform of one pixel, with the same profile
  // bytes, BGR order and perceptual intent.
  Bgr expected = wide;
  cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
  cmsHPROFILE target = cmsCreate_sRGBProfile();
  cmsHTRANSFORM transform =
      cmsCreateTransform(source, TYPE_BGR_8, target, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
  cmsDoTransform(transform, wide.data(), expected.data(), 1);
  cmsDeleteTransform(transform);
  cmsCloseProfile(source);
  cmsCloseProfile(target);
  // Guards the test itself: if red, the third byte, hardly moved, an unconverted photo would also
  // pass the tolerance of 4 below.
  ASSERT_GT(std::abs(int(expected[2]) - int(wide[2])), 20) << "the test colour must change";

  const Bitmap result = load();
  expectNear(centre(result.get()), expected, 4);
  EXPECT_EQ(embedded(result.get()), srgb);
}

TEST_F(SharePhotoTest, WithoutAProfileNothingIsConvertedOrEmbedded) {
  const Bgr colour = {40, 200, 60};
  save(filled(64, 48, 24, colour).get());
  ASSERT_TRUE(prepareSharePhoto(photo, srgbPath));
  const Bitmap result = load();
  // Were these bytes taken for wide-gamut ones, they would shift as in the test above and miss the
  // tolerance.
  expectNear(centre(result.get()), colour, 4);
  EXPECT_TRUE(embedded(result.get()).empty());
}

TEST_F(SharePhotoTest, AGreyPhotoWithAnRgbProfileIsScaledButNotConverted) {
  // The transform works on three bytes a pixel; a grey photo has one.
  save(filled(2000, 1000, 8, {128, 0, 0}).get(), wideGamutProfile());
  ASSERT_TRUE(prepareSharePhoto(photo, srgbPath));
  const Bitmap result = load();
  EXPECT_EQ(FreeImage_GetWidth(result.get()), 1600u);
  // Still one byte a pixel, so the photo was not widened to fit the transform. The RGB profile is
  // dropped as well.
  EXPECT_EQ(FreeImage_GetBPP(result.get()), 8u);
  EXPECT_TRUE(embedded(result.get()).empty());
}

TEST_F(SharePhotoTest, WithoutTheSrgbProfileTheScaledPhotoIsStillWritten) {
  save(filled(3200, 100, 24, {40, 200, 60}).get(), wideGamutProfile());
  // No test creates this file, so there is no target to convert to. Scaling still happens, and the
  // result carries neither the source profile nor another.
  ASSERT_TRUE(prepareSharePhoto(photo, folder.filePath(QStringLiteral("missing.icc"))));
  const Bitmap result = load();
  EXPECT_EQ(FreeImage_GetWidth(result.get()), 1600u);
  EXPECT_TRUE(embedded(result.get()).empty());
}

TEST_F(SharePhotoTest, APhotoThatIsNoJpegIsLeftAsItIs) {
  QFile file(photo);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  // Closed so that the text is on disk before the call; the same QFile is then reopened for
  // reading.
  file.close();
  EXPECT_FALSE(prepareSharePhoto(photo, srgbPath));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("not a picture"));
}

// On a full disk the photo stays as the main window saved it, to be uploaded unchanged.
TEST_F(SharePhotoTest, AFullDiskLeavesThePhotoAsItIs) {
  save(filled(3200, 100, 24, {40, 90, 160}).get());
  QFile file(photo);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The encoded file is the reference, not the bitmap, because the photo must survive byte for
  // byte.
  const QByteArray saved = file.readAll();
  file.close();
  {
    // The block ends the simulated full disk before the file is read again. The photo is 3200 wide
    // and so needs scaling, which gives the call something to write.
    tarnwick::testing::FullDisk full(1000);
    EXPECT_FALSE(prepareSharePhoto(photo, srgbPath));
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), saved);
}

}  // namespace
}  // namespace tarnwick::share

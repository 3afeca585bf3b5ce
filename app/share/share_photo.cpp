#include "share_photo.h"

#include "zal/io/file_output.h"

#include <FreeImage.h>
#include <lcms2.h>

#include <QFile>

#include "zal/io/embedded_profile.h"
#include "zal/io/image_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::share {
namespace {

constexpr int kLongestSide = 1600;

struct BitmapRelease {
  void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapRelease>;

struct MemoryRelease {
  void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

struct ProfileRelease {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfilePtr = std::unique_ptr<void, ProfileRelease>;

struct TransformRelease {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};

// Converts the pixels from the embedded profile to sRGB in place. Only 24-bit pictures with an
// RGB profile are converted: the transform reads and writes three bytes a pixel.
bool convertToSrgb(FIBITMAP* bitmap, const std::vector<char>& embedded, const QByteArray& srgb) {
  if (FreeImage_GetBPP(bitmap) != 24 || FreeImage_GetImageType(bitmap) != FIT_BITMAP) return false;
  const ProfilePtr source(cmsOpenProfileFromMem(embedded.data(), cmsUInt32Number(embedded.size())));
  const ProfilePtr target(cmsOpenProfileFromMem(srgb.constData(), cmsUInt32Number(srgb.size())));
  if (!source || !target || cmsGetColorSpace(source.get()) != cmsSigRgbData ||
      cmsGetColorSpace(target.get()) != cmsSigRgbData)
    return false;
  const std::unique_ptr<void, TransformRelease> transform(cmsCreateTransform(
      source.get(), TYPE_BGR_8, target.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, 0));
  if (!transform) return false;
  const unsigned width = FreeImage_GetWidth(bitmap);
  for (int line = int(FreeImage_GetHeight(bitmap)) - 1; line >= 0; --line) {
    BYTE* pixels = FreeImage_GetScanLine(bitmap, line);
    cmsDoTransform(transform.get(), pixels, pixels, width);
  }
  return true;
}

bool writeJpeg(FIBITMAP* bitmap, const QString& path) {
  const std::unique_ptr<FIMEMORY, MemoryRelease> memory(FreeImage_OpenMemory());
  if (!memory || !FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory.get(), JPEG_QUALITYGOOD))
    return false;
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!FreeImage_AcquireMemory(memory.get(), &data, &size)) return false;
  // The photo is replaced only once the new one is completely on disk.
  return Zal::io::writeWholeFile(QFile::encodeName(path).toStdString(),
                                 std::string_view(reinterpret_cast<const char*>(data), size))
      .ok();
}

// The photo read by the engine's own JPEG reader, turned upright, as a 24-bit bitmap, or an 8-bit
// grey one for a grey photo; FreeImage only scales and writes it.
BitmapPtr readPhoto(const std::string& path, bool grey) {
  const Zal::io::DecodeResult read = Zal::io::decodeImageFile(path);
  cv::Mat image = read.decoded.image;
  if (!read.status.ok() || image.type() != CV_8UC3) return nullptr;
  if (grey) cv::extractChannel(image, image, 0);
  BitmapPtr bitmap(FreeImage_Allocate(image.cols, image.rows, grey ? 8 : 24));
  if (!bitmap) return nullptr;
  for (int y = 0; y < image.rows; ++y)  // bottom-up rows, blue first as in the image
    std::memcpy(FreeImage_GetScanLine(bitmap.get(), image.rows - 1 - y), image.ptr(y), image.cols * image.elemSize());
  return bitmap;
}

}  // namespace

QSize sharePhotoSize(QSize size) {
  const int width = size.width();
  const int height = size.height();
  if (width <= kLongestSide && height <= kLongestSide) return size;
  if (width >= height)
    return {kLongestSide, std::max(1, int(double(height) / width * kLongestSide))};
  return {std::max(1, int(double(width) / height * kLongestSide)), kLongestSide};
}

bool prepareSharePhoto(const QString& path, const QString& srgbProfilePath) {
  const std::string file = QFile::encodeName(path).toStdString();
  const Zal::io::JpegColours colours = Zal::io::readJpegColours(file);
  const BitmapPtr photo = readPhoto(file, colours.grey);
  if (!photo) return false;
  const QSize size = sharePhotoSize(
      QSize(int(FreeImage_GetWidth(photo.get())), int(FreeImage_GetHeight(photo.get()))));
  const BitmapPtr scaled(
      FreeImage_Rescale(photo.get(), size.width(), size.height(), FILTER_BILINEAR));
  if (!scaled) return false;
  // The scaled copy starts without a profile; it gets sRGB's once its pixels are in sRGB.
  FreeImage_DestroyICCProfile(scaled.get());
  const std::vector<char>& embedded = colours.iccProfile;
  if (!embedded.empty()) {
    QFile srgbFile(srgbProfilePath);
    const QByteArray srgb = srgbFile.open(QIODevice::ReadOnly) ? srgbFile.readAll() : QByteArray();
    if (!srgb.isEmpty() && convertToSrgb(scaled.get(), embedded, srgb))
      FreeImage_CreateICCProfile(scaled.get(), const_cast<char*>(srgb.constData()), long(srgb.size()));
  }
  return writeJpeg(scaled.get(), path);
}

}  // namespace tarnwick::share

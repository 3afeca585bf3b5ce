/*
 * Converts 8- or 16-bit BGR pictures from sRGB to another colour space with Little CMS, taking the
 * target profile from the given folder. Wherever the conversion cannot go on, the input itself is
 * returned, so the result may share its pixels with the argument. Otherwise ranges of rows are
 * converted through one shared transform into a new picture.
 */
#include "zal/io/color_conversion.h"

#include "zal/io/color_space.h"

#include "handed_over_loop.h"
#include "icc_profile.h"

#include <lcms2.h>

#include <memory>

namespace Zal::io {

namespace {

struct ProfileClose {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfilePtr = std::unique_ptr<void, ProfileClose>;

struct TransformDelete {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TransformPtr = std::unique_ptr<void, TransformDelete>;

}  // namespace

cv::Mat convertFromSRGB(const cv::Mat& bgr, int colorSpace, const std::string& profileFolder) {
  const bool eightBits = bgr.type() == CV_8UC3;
  // Profile file names are compared, not the numbers, so a value that shares sRGB's file also
  // counts as sRGB.
  if (profileFileName(colorSpace) == profileFileName(kSRGB) || !(eightBits || bgr.type() == CV_16UC3)) return bgr;
  const auto bytes = detail::readProfile(profileFolder, colorSpace);
  if (!bytes) return bgr;
  const ProfilePtr source(cmsCreate_sRGBProfile());
  const ProfilePtr target(cmsOpenProfileFromMem(bytes->data(), cmsUInt32Number(bytes->size())));
  if (!source || !target) return bgr;
  // Source and target use the same layout, so depth and channel order survive.
  const cmsUInt32Number format = eightBits ? TYPE_BGR_8 : TYPE_BGR_16;
  // Without the cache one transform may run on several threads at once.
  const TransformPtr transform(cmsCreateTransform(source.get(), format, target.get(), format,
                                                  INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
  if (!transform) return bgr;
  cv::Mat converted(bgr.size(), bgr.type());
  parallelRanges(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      cmsDoTransform(transform.get(), bgr.ptr(y), converted.ptr(y), cmsUInt32Number(bgr.cols));
  });
  return converted;
}

}  // namespace Zal::io

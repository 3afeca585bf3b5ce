/*
 * Turns the image files named in the parameters into the picture set that a job's outputs receive.
 * A run works on one copy of the parameters taken at its start, decodes the files, checks that the
 * pictures belong together, publishes the source size and then moves the pictures into the set. A
 * failure at decoding or checking returns before an output is touched. The decoder holds a pointer
 * to the engine's cancel flag.
 */
#include "objects/image_importer.h"

#include "engine.h"
#include "image_conversion.h"
#include "objects/file_names.h"
#include "stage_log.h"

#include "zal/io/image_decoder.h"

#include <QFile>

#include <algorithm>
#include <climits>

namespace Zal::detail {

namespace {

QString quoted(const std::string& path) { return QStringLiteral("'%1'").arg(QFile::decodeName(path.c_str())); }

// The exposures of a set are merged as one kind of picture; HDR radiance is a merge result of
// its own and is opened alone.
Status checkDepths(const std::vector<std::string>& paths, const std::vector<io::DecodedImage>& decoded) {
  // One picture has nothing to differ from, so a lone radiance file passes here.
  if (decoded.size() < 2) return {};
  const cv::Mat& first = decoded.front().image;
  // Starts at 0 although the first picture is the reference: radiance in first place must be
  // refused too.
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const cv::Mat& image = decoded[i].image;
    if (isRadiance(image))
      return Status::failure(QStringLiteral("Image file %1 holds HDR radiance, which is opened on its own, "
                                            "not merged with other pictures.").arg(quoted(paths[i])),
                             io::kInvalidArgument);
    if (image.depth() != first.depth())
      return Status::failure(QStringLiteral("Image file %1 has %2 bits per channel but %3 has %4; "
                                            "all pictures of a set must have the same depth.")
                                 .arg(quoted(paths[i]))
                                 .arg(bitsPerChannel(image))
                                 .arg(quoted(paths.front()))
                                 .arg(bitsPerChannel(first)),
                             io::kInvalidArgument);
  }
  return {};
}

// Empties the decoded list by moving its pixels and shooting data out. The list must hold at least
// one picture, because the texts of the whole set come from the first frame.
ImageSet toImageSet(std::vector<io::DecodedImage>& decoded) {
  ImageSet set;
  for (io::DecodedImage& picture : decoded) {
    set.images.push_back(std::move(picture.image));
    set.frameExif.push_back(std::move(picture.exif));
  }
  const io::ExifInfo& first = set.frameExif.front();
  set.exif = QStringList{QString::fromStdString(first.exposureText), QString::fromStdString(first.apertureText),
                         QString::fromStdString(first.isoText)};
  return set;
}

}  // namespace

void ImageImporterObject::cancelImporter() {
  record("cancelImporter", {});
  engine().objects().requestCancel();
}

Status ImageImporterObject::process(Job& job) {
  const ImporterParams p = params();
  // Cleared before decoding, so a run that fails does not leave the size of earlier pictures
  // behind.
  store([](ImporterParams& q) { q.sourceWidth = q.sourceHeight = 0; });
  io::DecodeOptions options;
  options.cancel = &engine().objects().cancelFlag();
  options.maxPixels = engine().positiveOption(Engine::kMaxDecodePixels);
  // Limited before the cast to int: an option of 3000000000 becomes 2147483647 instead of
  // wrapping.
  options.rawTimeLimitSeconds = int(std::min<qulonglong>(engine().positiveOption(Engine::kConverterTimeLimit), INT_MAX));
  // Both sides are needed for a reduced picture. A width of 800 with height 0 takes the other
  // branch and is logged as a normal load.
  if (p.targetWidth > 0 && p.targetHeight > 0) {
    options.iconWidth = p.targetWidth;
    options.iconHeight = p.targetHeight;
  } else {
    logStage(engine().log(), kLoadingStage);
  }

  const std::vector<std::string> paths = localFileNames(p.sourcePaths);
  io::DecodeSetResult decoded = io::decodeImageFiles(paths, options);
  if (!decoded.status.ok()) return Status::failure(QString::fromStdString(decoded.status.message), decoded.status.code);
  if (Status depths = checkDepths(paths, decoded.images); depths.failed()) return depths;

  // The size of the first file's original picture, which can be larger than the decoded one when a
  // target size is set.
  const cv::Size size = decoded.images.front().originalSize;
  store([size](ImporterParams& q) {
    q.sourceWidth = size.width;
    q.sourceHeight = size.height;
  });
  const ImageSet set = toImageSet(decoded.images);
  // The first output takes the pictures. A single HDR or EXR file is the merge result itself, so
  // the second output takes it too; other sources empty it, so that no merge result of earlier
  // pictures stays beside them.
  const bool mergeResult = set.images.size() == 1 && isRadiance(set.images.front());
  // One EXR file fills both outputs; three JPEG files fill the first and empty the second. The
  // emptied output is marked as written too.
  for (std::size_t k = 0; k < job.outputs.size() && k < 2; ++k) {
    job.outputs[k].result = k == 0 || mergeResult ? set : ImageSet{};
    job.outputs[k].written = true;
  }
  return {};
}

}  // namespace Zal::detail

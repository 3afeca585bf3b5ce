// libFuzzer's entry for the image input: the first byte of an input picks the file's suffix (its
// format where the content does not tell) and the decoding mode, the rest is the file.
#include "zal/io/image_decoder.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kSuffixes[] = {".jpg", ".png", ".tif", ".bmp", ".gif", ".hdr", ".exr"};
constexpr std::size_t kSuffixCount = sizeof kSuffixes / sizeof *kSuffixes;

// One file per process and suffix, in the folder TMPDIR names.
std::string inputPath(const char* suffix) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/image-input-fuzz-" + std::to_string(::getpid()) + suffix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string path = inputPath(kSuffixes[data[0] % kSuffixCount]);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);
  Zal::io::DecodeOptions options;
  options.maxPixels = 1 << 22;  // keeps each run short; larger declared pictures are refused
  if (data[0] & 0x80) options.iconWidth = options.iconHeight = 64;
  const Zal::io::DecodeResult result = Zal::io::decodeImageFile(path, options);
  if (result.status.ok() == result.decoded.image.empty()) std::abort();  // a picture exactly when it succeeds
  std::remove(path.c_str());
  return 0;
}

// Draws every image the effect scripts name into a folder, and optionally a contact sheet of all
// of them (alpha shown over a checkerboard) for review.
//
//   zal_make_effect_images OUTPUT_DIR [CONTACT_SHEET.png]

#include "effect_art.h"
#include "effect_image_table.h"
#include "handed_over_loop.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace Zal::effect_images;

bool endsWith(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  // The length test must come first: without it the subtraction would wrap around for a short
  // name. The comparison is case-sensitive.
  return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// A tile of the contact sheet: the image over a checkerboard, its name under it.
cv::Mat tile(const cv::Mat& image, const std::string& name) {
  const int width = 240, height = 160, caption = 18;
  cv::Mat3b cell(height + caption, width, cv::Vec3b(40, 40, 40));
  cv::Mat scaled;
  cv::resize(image, scaled, cv::Size(width, height), 0, 0, cv::INTER_AREA);
  // This is a view into the cell, not a copy, so pixels written to it land above the caption.
  cv::Mat3b picture = cell(cv::Rect(0, 0, width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char check = ((x / 10 + y / 10) % 2) ? 200 : 140;
      if (scaled.channels() == 4) {
        const cv::Vec4b p = scaled.at<cv::Vec4b>(y, x);
        // Integer blend over the checkerboard: a channel of 100 with alpha 128 over a 200 square
        // gives (12800 + 25400) / 255 = 149.
        for (int c = 0; c < 3; ++c) picture(y, x)[c] = cv::saturate_cast<uchar>((p[c] * p[3] + check * (255 - p[3])) / 255);
      } else {
        picture(y, x) = scaled.at<cv::Vec3b>(y, x);
      }
    }
  cv::putText(cell, name, cv::Point(4, height + 13), cv::FONT_HERSHEY_SIMPLEX, 0.4, cv::Scalar(230, 230, 230), 1, cv::LINE_AA);
  return cell;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [CONTACT_SHEET.png]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const auto table = effectImageTable();
  std::vector<cv::Mat> images(table.size());
  bool written = true;
  // Each index writes only its own slot in a vector sized beforehand, so separate ranges need no
  // lock.
  Zal::parallelRanges(cv::Range(0, int(table.size())), [&](const cv::Range& range) {
    for (int i = range.start; i < range.end; ++i) images[i] = drawEffectImage(table[i]);
  });
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string name = table[i].name;
    // imwrite picks the format from the extension, so the option has to match it.
    const std::vector<int> options = endsWith(name, ".jpg") ? std::vector<int>{cv::IMWRITE_JPEG_QUALITY, 94}
                                                            : std::vector<int>{cv::IMWRITE_PNG_COMPRESSION, 6};
    // A failed write is reported and remembered, but the remaining images are still written.
    if (!cv::imwrite(folder + "/" + name, images[i], options)) {
      std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
      written = false;
    }
  }
  if (argc > 2) {
    const int columns = 8;
    std::vector<cv::Mat> rows;
    for (std::size_t start = 0; start < table.size(); start += columns) {
      std::vector<cv::Mat> cells;
      // The last row is filled up with blank tiles because vconcat needs rows of equal width: 91
      // images in 8 columns make 12 rows with 5 blanks.
      for (std::size_t i = start; i < start + columns; ++i)
        cells.push_back(i < table.size() ? tile(images[i], table[i].name) : tile(cv::Mat3b(1, 1, cv::Vec3b(40, 40, 40)), ""));
      cv::Mat row;
      cv::hconcat(cells, row);
      rows.push_back(row);
    }
    cv::Mat sheet;
    cv::vconcat(rows, sheet);
    // The sheet is written before the earlier result is tested, so a failed image does not
    // suppress it.
    written = cv::imwrite(argv[2], sheet) && written;
  }
  return written ? 0 : 1;
}

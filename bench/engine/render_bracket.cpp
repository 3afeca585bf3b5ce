// Renders a bracket set of the test data through the engine's merge and tone mapping into a PNG:
//   render_bracket SET MEGAPIXELS TYPE STRENGTH SECOND OUT.png [align] [deghost]
// SET is a folder of the bracket test data, TYPE 0..3; STRENGTH and SECOND are the method's two
// values (the second is local lighting or fill light).
#include "support/test_images.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 7) {
    std::cerr << "usage: render_bracket SET MEGAPIXELS TYPE STRENGTH SECOND OUT.png [align] [deghost]\n";
    return 2;
  }
  const auto set = tarnwick::testing::loadBracketSet(argv[1], std::atof(argv[2]));
  Zal::hdr::MergeOptions options;
  for (int i = 7; i < argc; ++i) {
    options.alignment |= std::string(argv[i]) == "align";
    options.antiGhost |= std::string(argv[i]) == "deghost";
  }
  const auto log = [](const std::string& text, int code) { std::cerr << code << ": " << text << "\n"; };
  const cv::Mat hdr = Zal::hdr::mergeExposures({set.begin(), set.end()}, {}, options, log);
  Zal::hdr::ToneMappingValues values;
  values.type = Zal::hdr::ToneMappingType(std::atoi(argv[3]));
  const int strength = std::atoi(argv[4]);
  const int second = std::atoi(argv[5]);
  values.balancerStrength = values.enhancerStrength = values.compressorStrength = strength;
  values.balancerLocalLighting = values.enhancerFillLight = second;
  cv::imwrite(argv[6], Zal::hdr::toneMap(hdr, values, log));
  return 0;
}

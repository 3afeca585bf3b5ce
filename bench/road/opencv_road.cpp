// OpenCV's road in a process of its own, started by bench_road: imread of the frames, AlignMTB (when
// asked), MergeDebevec, TonemapReinhard and imwrite JPEG. It links nothing of ours, so that its heap
// behaves as in a program of its own.
//   bench_road_opencv ALIGN(0|1) TARGET RESULT TIME... FILE...   (one exposure time per file)
#include "road_child.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/photo.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) try {
  if (argc < 6 || (argc - 4) % 2 != 0) throw std::runtime_error("usage: ALIGN TARGET RESULT TIME... FILE...");
  const bool align = std::string(argv[1]) == "1";
  const std::string target = argv[2];
  const int count = (argc - 4) / 2;
  std::vector<float> times;
  std::vector<std::string> files;
  for (int k = 0; k < count; ++k) {
    times.push_back(std::strtof(argv[4 + k], nullptr));
    files.emplace_back(argv[4 + count + k]);
  }
  std::vector<cv::Mat> read(files.size()), aligned;
  cv::Mat hdr, ldr;
  using tarnwick::bench::measuredPhase;
  tarnwick::bench::PhaseFigures phases{};
  phases[0] = measuredPhase([&] {
    for (std::size_t k = 0; k < files.size(); ++k) read[k] = cv::imread(files[k]);
  });
  phases[1] = measuredPhase([&] {
    if (align) cv::createAlignMTB()->process(read, aligned);
    cv::createMergeDebevec()->process(align ? aligned : read, hdr, times);
  });
  phases[2] = measuredPhase([&] {
    cv::createTonemapReinhard()->process(hdr, ldr);
    ldr.convertTo(ldr, CV_8UC3, 255.0);
  });
  phases[3] = measuredPhase([&] {
    if (!cv::imwrite(target, ldr, {cv::IMWRITE_JPEG_QUALITY, 95})) throw std::runtime_error("imwrite failed");
  });
  tarnwick::bench::reportPhases(argv[3], phases);
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "bench_road_opencv: %s\n", e.what());
  return 1;
}

// The effects library starts no thread of its own, but OpenCV, which it calls for blurs and
// resizes, spreads large pictures over a pool of threads running its own code. Here OpenCV works
// on the calling thread, so the library's tests start no thread at all; the engine's tests run the
// library on the engine's threads under the thread sanitizer.
#include <opencv2/core/utility.hpp>

namespace {

const bool sequential = (cv::setNumThreads(0), true);

}  // namespace

/*
 * Decodes a list of files on several threads and returns the pictures in the order of their paths,
 * or one failure for the whole set. The threads draw indices from a shared counter and each writes
 * only the result elements it drew, so the list needs no lock. Once the helpers have joined, the
 * calling thread settles the outcome: a cancel first, then a failed file, then unequal sizes. A
 * single file goes through the same path as a set of one.
 */
#include "zal/io/image_decoder.h"

#include "file_decoder.h"
#include "input_file.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

namespace Zal::io {

namespace {

// Serialises the caller's progress callback across the decoding threads.
class ProgressReport {
 public:
  ProgressReport(const std::function<void(int, int)>& callback, int total) : callback_(callback), total_(total) {
    if (callback_) callback_(0, total_);
  }
  void fileDone() {
    if (!callback_) return;
    // Counting and calling under one lock makes the counts arrive in rising order; a slow callback
    // therefore holds up other threads that finish a file.
    std::lock_guard lock(mutex_);
    callback_(++done_, total_);
  }

 private:
  // A reference to the caller's function, which must outlive this object.
  const std::function<void(int, int)>& callback_;
  const int total_;
  int done_ = 0;
  std::mutex mutex_;
};

std::string sizeText(cv::Size size) { return std::to_string(size.width) + " x " + std::to_string(size.height); }

IoStatus checkEqualSizes(const std::vector<std::string>& paths, const std::vector<DecodeResult>& results) {
  // The original sizes are compared, not those of the decoded images, which may be reduced to
  // icons. The list must not be empty.
  const cv::Size first = results.front().decoded.originalSize;
  for (std::size_t i = 1; i < results.size(); ++i) {
    const cv::Size size = results[i].decoded.originalSize;
    if (size != first)
      return {kSizeMismatch, "Image file " + detail::quoted(paths[i]) + " is " + sizeText(size) + " pixels but " +
                                 detail::quoted(paths.front()) + " is " + sizeText(first) +
                                 "; all pictures of a set must have the same size."};
  }
  return {};
}

}  // namespace

DecodeSetResult decodeImageFiles(const std::vector<std::string>& paths, const DecodeOptions& options) {
  if (paths.empty()) return {{kInvalidArgument, "No image file was given."}, {}};
  const int total = int(paths.size());
  DecodeOptions fileOptions = options;
  fileOptions.progress = nullptr;
  ProgressReport progress(options.progress, total);

  // Files are taken in order; once one fails or the caller cancels no further file starts, so
  // every file before a failed one has been decoded.
  std::vector<DecodeResult> results(paths.size());
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  auto work = [&] {
    while (!stop && !detail::isCancelled(options)) {
      // The atomic increment gives each index to one thread only. The counter may run past the
      // total, which the next line catches.
      const int index = next++;
      if (index >= total) return;
      results[index] = detail::decodeFile(paths[index], fileOptions);
      if (!results[index].status.ok()) stop = true;
      progress.fileDone();
    }
  };
  const int threads = std::min(total, cv::getNumberOfCPUs());
  {
    // Leaving this block joins the helpers, so all results are complete before they are read below
    // and the variables captured by reference outlive their use.
    std::vector<std::jthread> helpers;
    try {
      // Starts at 1 because the calling thread works too: 3 files on 8 processors make 2 helpers.
      for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones running share the files.
    }
    work();
  }

  if (detail::isCancelled(options)) return {detail::cancelledStatus(), {}};
  // Going through in path order reports the failed file that was listed first, whichever thread
  // failed first.
  for (DecodeResult& result : results)
    if (!result.status.ok()) return {std::move(result.status), {}};
  if (IoStatus sizes = checkEqualSizes(paths, results); !sizes.ok()) return {std::move(sizes), {}};

  DecodeSetResult set;
  set.images.reserve(results.size());
  for (DecodeResult& result : results) set.images.push_back(std::move(result.decoded));
  return set;
}

DecodeResult decodeImageFile(const std::string& path, const DecodeOptions& options) {
  DecodeSetResult set = decodeImageFiles({path}, options);
  if (!set.status.ok()) return {std::move(set.status), {}};
  return {{}, std::move(set.images.front())};
}

}  // namespace Zal::io

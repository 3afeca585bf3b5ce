#pragma once
// Ownership of FreeImage bitmaps and capture of FreeImage's messages.
#include <FreeImage.h>

#include <memory>
#include <string>
#include <string_view>

namespace Zal::io::detail {

struct BitmapRelease {
  void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapRelease>;

// Callbacks that let FreeImage read and write a C stream (fi_handle is the FILE*).
FreeImageIO stdioCallbacks();

// Collects the messages FreeImage and its TIFF library report on this thread while the capture
// lives, so that they end up in the caller's result text instead of being printed or lost.
// Captures nest.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  const std::string& text() const { return text_; }
  bool contains(std::string_view part) const { return text_.find(part) != std::string::npos; }

 private:
  std::string text_;
  std::string* previous_;
};

}  // namespace Zal::io::detail

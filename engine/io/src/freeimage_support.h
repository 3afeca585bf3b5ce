#pragma once
// Ownership of FreeImage bitmaps and capture of FreeImage's messages.
#include <FreeImage.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace Zal::io::detail {

struct BitmapRelease {
  void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapRelease>;

// Callbacks that let FreeImage read and write a C stream (fi_handle is the FILE*).
FreeImageIO stdioCallbacks();

// A C stream for reading whose data ends early once `cancel` turns true, so that a decoder under
// way stops at its next read instead of decoding the rest of the file.
struct CancellableInput {
  std::FILE* file;
  const std::atomic<bool>* cancel;  // may be null
};
// Callbacks for FreeImage on a CancellableInput (fi_handle is its address).
FreeImageIO cancellableInputCallbacks();

// Collects the messages FreeImage and its TIFF library report on this thread while the capture
// lives, so that they end up in the caller's result text instead of being printed or lost.
// Captures nest.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  // Adds a message of another decoder to the capture of this thread, if there is one.
  static void report(const char* message);
  static void reportFormatted(const char* format, va_list arguments);

  const std::string& text() const { return text_; }
  // Whether a decoder said that data is missing or corrupt, while still giving a picture.
  bool reportsDamage() const;

 private:
  std::string text_;
  std::string* previous_;
};

}  // namespace Zal::io::detail

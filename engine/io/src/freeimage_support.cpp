/*
 * Gathers what FreeImage and the TIFF library say during decoding into a string for the current
 * thread, and lets FreeImage work on C streams through callbacks. A MessageCapture points the
 * thread's sink at its own text while it lives, and the handlers append to whichever sink is
 * current on the thread that calls them. The cancellable callbacks wrap the plain ones and look at
 * the cancel flag before a read.
 */
#include "freeimage_support.h"

#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string_view>

namespace Zal::io::detail {

namespace {

// Null while no capture lives on this thread, and messages are then dropped. Otherwise it points
// into the innermost live MessageCapture.
thread_local std::string* currentSink = nullptr;

void collect(const char* message) {
  if (!currentSink || !message) return;
  if (!currentSink->empty()) currentSink->append("; ");
  currentSink->append(message);
}

void collectMessage(FREE_IMAGE_FORMAT, const char* message) { collect(message); }

// The TIFF library reports to its own handlers, which print to standard error unless replaced.
void collectTiffError(const char* module, const char* format, va_list arguments) {
  // FreeImage asks the library about every EXIF tag while reading; the answers for tags the
  // library does not know say nothing about the file.
  if (module && std::strcmp(module, "TIFFFieldWithTag") == 0) return;
  MessageCapture::reportFormatted(format, arguments);
}

void ignoreTiffWarning(const char*, const char*, va_list) {}

std::FILE* file(fi_handle handle) { return static_cast<std::FILE*>(handle); }

unsigned DLL_CALLCONV readProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return unsigned(std::fread(buffer, size, count, file(handle)));
}

unsigned DLL_CALLCONV writeProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return unsigned(std::fwrite(buffer, size, count, file(handle)));
}

int DLL_CALLCONV seekProc(fi_handle handle, long offset, int origin) { return std::fseek(file(handle), offset, origin); }

long DLL_CALLCONV tellProc(fi_handle handle) { return std::ftell(file(handle)); }

CancellableInput& input(fi_handle handle) { return *static_cast<CancellableInput*>(handle); }

unsigned DLL_CALLCONV readInputProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  const CancellableInput& in = input(handle);
  // Zero items read looks like the end of the file to the decoder, which is how a cancel reaches
  // code that knows nothing of it.
  if (in.cancel && in.cancel->load(std::memory_order_relaxed)) return 0;
  return readProc(buffer, size, count, in.file);
}

int DLL_CALLCONV seekInputProc(fi_handle handle, long offset, int origin) { return seekProc(input(handle).file, offset, origin); }

long DLL_CALLCONV tellInputProc(fi_handle handle) { return tellProc(input(handle).file); }

}  // namespace

FreeImageIO stdioCallbacks() { return FreeImageIO{readProc, writeProc, seekProc, tellProc}; }

// The write callback is null because a CancellableInput only serves reading.
FreeImageIO cancellableInputCallbacks() { return FreeImageIO{readInputProc, nullptr, seekInputProc, tellInputProc}; }

// The outer capture's sink is kept for the destructor to put back, so nested captures must end in
// reverse order and on the thread that made them.
MessageCapture::MessageCapture() : previous_(currentSink) {
  static std::once_flag installed;
  // The handlers belong to the whole process, so one installation serves all threads; the
  // thread-local sink keeps their messages apart.
  std::call_once(installed, [] {
    FreeImage_SetOutputMessage(collectMessage);
    TIFFSetErrorHandler(collectTiffError);
    TIFFSetWarningHandler(ignoreTiffWarning);
  });
  currentSink = &text_;
}

MessageCapture::~MessageCapture() { currentSink = previous_; }

void MessageCapture::report(const char* message) { collect(message); }

void MessageCapture::reportFormatted(const char* format, va_list arguments) {
  // A message longer than 511 characters is cut there, as vsnprintf never writes past the buffer.
  char message[512];
  std::vsnprintf(message, sizeof message, format, arguments);
  collect(message);
}

bool MessageCapture::reportsDamage() const {
  // What the decoders say, lowered, when they fill in data they did not find.
  static constexpr std::string_view kDamage[] = {
      "premature end", "corrupt", "incomplete", "truncat", "read error", "unexpected end", "bad huffman",
      "invalid", "parsing error", "read directory", "tiff directory", "data error", "crc error", "damaged", "not enough data", "short read"};
  std::string lowered = text_;
  // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
  // may hold.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return std::any_of(std::begin(kDamage), std::end(kDamage),
                     [&](std::string_view part) { return lowered.find(part) != std::string::npos; });
}

}  // namespace Zal::io::detail

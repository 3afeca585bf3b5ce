#pragma once
// Runs a child program of the sanitizer tests, in which a fault is planted or not, and checks what
// its sanitizer reported.
#include <QString>

#include <ostream>
#include <string>

namespace sanitizer_testing {

// A mode of a child program, and what of the planted fault its report must name: null when the
// mode plants none.
struct Planted {
  const char* mode;
  const char* named;
};

inline void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.mode; }

// How a child program ended and what it wrote to its standard error.
struct ChildEnd {
  bool finished = false;
  int exitCode = -1;
  QString report;
};

// Runs `program` with the one argument `mode`, the sanitizer options of the environment variable
// `variable` extended by `options`.
ChildEnd runChild(const char* program, const char* mode, const char* variable, const QString& options);

// Without `planted`, expects a quiet end: exit code 0 and no word of `sanitizer`. Otherwise expects
// `exitCode` and a report that holds `headline` and names `planted`.
void expectReported(const ChildEnd& end, const char* sanitizer, const char* headline, int exitCode,
                    const char* planted);

// A mode as a test's name (GoogleTest's names take no '-').
std::string testName(const Planted& planted);

}  // namespace sanitizer_testing

#pragma once
// Reads an effect script as a stream of white-space-separated tokens with the usual stream rules:
// a number is the longest decimal prefix of what is left (so "1.5" read as an integer gives 1 and
// leaves ".5"). An argument missing at the end of the text keeps its default; an argument that
// does not read as a number breaks the reader: the step it belongs to must not run, and nothing
// after it is read.
#include <sstream>
#include <string>

namespace faldrex {

class ScriptReader {
 public:
  explicit ScriptReader(const char* script);

  // The next token; false at the end of the text or once broken.
  bool token(std::string& out);

  // Arguments: each leaves value alone when the text has ended or the reader is broken.
  void integer(int& value);
  void real(float& value);
  void name(std::string& value);

  // Ends the reading for good, for a step whose arguments are unusable.
  void breakOff() { broken_ = true; }
  bool broken() const { return broken_; }

 private:
  template <class T>
  void number(T& value);
  bool atEnd();

  std::istringstream stream_;
  bool broken_ = false;
};

}  // namespace faldrex

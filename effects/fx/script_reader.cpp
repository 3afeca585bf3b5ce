/*
 * Pulls tokens and numbers off one string stream, testing for the end of the text before each read
 * so that a missing argument is told apart from an unreadable one.
 */
#include "fx/script_reader.h"

#include <locale>

namespace faldrex {

ScriptReader::ScriptReader(const char* script) : stream_(script ? script : "") {
  // Decimal points whatever the host's locale.
  stream_.imbue(std::locale::classic());
}

bool ScriptReader::atEnd() {
  if (broken_) return true;
  stream_ >> std::ws;
  return !stream_.good();
}

bool ScriptReader::token(std::string& out) {
  if (atEnd()) return false;
  return bool(stream_ >> out);
}

void ScriptReader::name(std::string& value) {
  std::string read;
  if (token(read)) value = read;
}

template <class T>
void ScriptReader::number(T& value) {
  if (atEnd()) return;
  // Read into a temporary, since a failed extraction overwrites its target and would lose the
  // default.
  T read{};
  if (stream_ >> read)
    value = read;
  else
    broken_ = true;
}

void ScriptReader::integer(int& value) { number(value); }

void ScriptReader::real(float& value) { number(value); }

}  // namespace faldrex

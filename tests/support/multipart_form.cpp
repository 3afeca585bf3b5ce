/*
 * Walks the body from one delimiter to the next, cutting out each part's head and data by
 * position. Header lines are matched by exact, case-sensitive prefixes. Only the closing delimiter
 * yields the collected parts: a body that breaks off earlier gives an empty list, not the parts
 * read so far.
 */
#include "support/multipart_form.h"

namespace tarnwick::testing {
namespace {

// The value of `key="..."` within a Content-Disposition line.
std::optional<std::string> quotedParameter(const std::string& line, const std::string& key) {
  // The leading "; " keeps `name` from matching inside `filename`.
  const std::string marker = "; " + key + "=\"";
  const std::size_t start = line.find(marker);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t valueStart = start + marker.size();
  const std::size_t end = line.find('"', valueStart);
  if (end == std::string::npos) return std::nullopt;
  return line.substr(valueStart, end - valueStart);
}

}  // namespace

std::vector<FormPart> parseMultipartForm(const std::string& contentType, const std::string& body) {
  const std::size_t boundaryAt = contentType.find("boundary=");
  if (boundaryAt == std::string::npos) return {};
  const std::string delimiter = "--" + contentType.substr(boundaryAt + 9);
  std::vector<FormPart> parts;
  std::size_t at = body.find(delimiter);
  while (at != std::string::npos) {
    at += delimiter.size();
    if (body.compare(at, 2, "--") == 0) return parts;  // the closing delimiter
    const std::size_t headEnd = body.find("\r\n\r\n", at);
    const std::size_t next = body.find("\r\n" + delimiter, headEnd);
    if (headEnd == std::string::npos || next == std::string::npos) return {};
    FormPart part;
    // Skips the line break after the delimiter.
    std::size_t lineStart = at + 2;
    while (lineStart < headEnd) {
      std::size_t lineEnd = body.find("\r\n", lineStart);
      const std::string line = body.substr(lineStart, lineEnd - lineStart);
      if (line.rfind("Content-Disposition:", 0) == 0) {
        part.name = quotedParameter(line, "name").value_or("");
        part.fileName = quotedParameter(line, "filename");
      } else if (line.rfind("Content-Type: ", 0) == 0) {
        part.contentType = line.substr(14);
      }
      lineStart = lineEnd + 2;
    }
    // The line break before the next delimiter belongs to that delimiter, not to the data: with
    // headEnd 50 and next 60, the data is the 6 bytes from 54.
    part.data = body.substr(headEnd + 4, next - headEnd - 4);
    parts.push_back(std::move(part));
    at = next + 2;
  }
  return {};
}

}  // namespace tarnwick::testing

#pragma once
// Reading a multipart/form-data body as a web client sent it, for checking it part by part.
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::testing {

struct FormPart {
  std::string name;
  std::optional<std::string> fileName;  // absent for a plain name/value part
  std::string contentType;              // empty when the part names none
  std::string data;
};

// The parts in the order they were sent; empty when the content type carries no boundary or the
// body does not follow it.
std::vector<FormPart> parseMultipartForm(const std::string& contentType, const std::string& body);

}  // namespace tarnwick::testing

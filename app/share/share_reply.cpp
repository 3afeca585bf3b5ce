/*
 * Turns reply text into name and text pairs or into an album list, with cJSON doing the parsing.
 * Both entry points hold the parsed tree in a JsonPtr, which frees it, and copy what they keep
 * into strings of their own before it goes. membersOf walks an object and valueText spells each
 * value, so an id sent as 12 and one sent as "12" read the same. Text that does not parse gives an
 * empty result, not an error.
 */
#include "share_reply.h"

#include <cjson/cJSON.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace tarnwick::share {
namespace {

struct JsonRelease {
  void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonRelease>;

JsonPtr parse(std::string_view text) {
  // cJSON reads up to a terminating null, which a string_view does not promise, hence the copy.
  const std::string terminated(text);
  // The whole text must be one JSON value; trailing text makes it no reply at all.
  return JsonPtr(cJSON_ParseWithOpts(terminated.c_str(), nullptr, 1));
}

// A number as script prints it: integers plainly, fixed notation from 1e-6 up to 1e21,
// scientific notation with a bare exponent outside.
std::string numberText(double value) {
  // Negative zero compares equal too and loses its sign here.
  if (value == 0) return "0";
  char buffer[64];
  const double magnitude = std::fabs(value);
  const bool fixed = magnitude >= 1e-6 && magnitude < 1e21;
  const auto [end, error] = std::to_chars(
      buffer, buffer + sizeof buffer, value,
      fixed ? std::chars_format::fixed : std::chars_format::scientific);
  std::string text(buffer, error == std::errc() ? end : buffer);
  if (const auto e = text.find('e'); e != std::string::npos) {
    // The library pads the exponent to two digits: 1e-7 arrives as "1e-07" and leaves as "1e-7".
    // The last digit is kept.
    const std::size_t digits = e + 2;  // after "e+" or "e-"
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  }
  return text;
}

std::string valueText(const cJSON* value) {
  if (cJSON_IsString(value)) return value->valuestring;
  if (cJSON_IsNumber(value)) return numberText(value->valuedouble);
  if (cJSON_IsTrue(value)) return "true";
  if (cJSON_IsFalse(value)) return "false";
  if (cJSON_IsNull(value)) return "null";
  if (cJSON_IsArray(value)) {
    // An array prints its elements joined by commas, with null as nothing.
    std::string text;
    // Nested arrays flatten through the recursion: [1,[2,null],"a"] becomes "1,2,,a".
    for (const cJSON* element = value->child; element; element = element->next) {
      if (element != value->child) text += ',';
      if (!cJSON_IsNull(element)) text += valueText(element);
    }
    return text;
  }
  return "[object Object]";
}

ReplyMembers membersOf(const cJSON* object) {
  ReplyMembers members;
  // A null pointer from a failed parse fails this test as well.
  if (!cJSON_IsObject(object)) return members;
  for (const cJSON* member = object->child; member; member = member->next)
    members.emplace_back(member->string, valueText(member));
  return members;
}

bool sameNameIgnoringCase(const char* name, std::string_view wanted) {
  return QString::fromUtf8(name).compare(QLatin1String(wanted.data(), int(wanted.size())),
                                         Qt::CaseInsensitive) == 0;
}

}  // namespace

ReplyMembers readReplyMembers(std::string_view reply) { return membersOf(parse(reply).get()); }

AlbumList readAlbumList(std::string_view reply) {
  AlbumList list;
  const JsonPtr root = parse(reply);
  if (!cJSON_IsObject(root.get())) return list;
  const cJSON* albums = nullptr;
  // A repeated member overrides the earlier one. The number -1 as result does not count as a
  // timeout, only the string does.
  for (const cJSON* member = root->child; member; member = member->next) {
    if (sameNameIgnoringCase(member->string, "result"))
      list.timedOut = cJSON_IsString(member) && std::string_view(member->valuestring) == "-1";
    else if (sameNameIgnoringCase(member->string, "album_list"))
      albums = member;
  }
  if (!cJSON_IsArray(albums)) return list;
  // Lives outside the loop so that the id carries over: after {"album_id":"7","album_name":"A"},
  // an element with only "album_name":"B" replaces A under 7.
  QString albumId;
  for (const cJSON* element = albums->child; element; element = element->next) {
    for (const auto& [name, text] : membersOf(element)) {
      if (name == "album_id")
        albumId = QString::fromStdString(text);
      else if (name == "album_name")
        list.albums.insert(albumId, QString::fromStdString(text));
    }
  }
  return list;
}

}  // namespace tarnwick::share

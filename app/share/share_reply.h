#pragma once
// Reading the JSON replies of the photo-service web API. Replies are data: they are parsed,
// never run.
#include <QMap>
#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::share {

// The top-level members of a reply object in document order, each as (name, text): a string's
// value unchanged, any other value in its script text form ("1", "-1", "true", "false", "null").
// A text that is not a JSON object has no members.
using ReplyMembers = std::vector<std::pair<std::string, std::string>>;
ReplyMembers readReplyMembers(std::string_view reply);

struct AlbumList {
  QMap<QString, QString> albums;  // album id -> album name
  bool timedOut = false;          // `result` was the string "-1"
};

// The album-list reply: `result` and `album_list` are matched without regard to case; within
// each element `album_name` files the name under the last `album_id` seen, which carries over
// from element to element.
AlbumList readAlbumList(std::string_view reply);

}  // namespace tarnwick::share

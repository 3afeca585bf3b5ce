#pragma once
// How the sharing window judges the replies of an upload and of a new album.
#include <string>
#include <string_view>

namespace tarnwick::share {

struct UploadOutcome {
  int code = 0;           // 1 shared, 0 failed, -2 the same content was posted before
  bool timedOut = false;  // `result` "-1": the access token is no longer accepted
};

// `transferred` is the posting function's result, `reply` its output.
UploadOutcome judgeUpload(int transferred, std::string_view reply);

struct NewAlbumOutcome {
  int ok = 0;
  std::string albumId;  // empty when the reply names none
  bool timedOut = false;
};

// A reply without `result` keeps the transfer's outcome; the page treats an empty id as failure.
NewAlbumOutcome judgeNewAlbum(int transferred, std::string_view reply);

}  // namespace tarnwick::share

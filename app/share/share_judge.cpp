/*
 * Combines the posting function's result with the members of the reply into one outcome. Without a
 * `result` member an upload counts as failed, while a new album keeps the transfer's value.
 */
#include "share_judge.h"

#include "share_reply.h"

namespace tarnwick::share {

UploadOutcome judgeUpload(int transferred, std::string_view reply) {
  UploadOutcome outcome;
  outcome.code = transferred;
  bool succeeded = false;
  bool failed = false;
  bool repeated = false;
  for (const auto& [name, text] : readReplyMembers(reply)) {
    if (name == "result") {
      (text == "1" ? succeeded : failed) = true;
      outcome.timedOut = outcome.timedOut || text == "-1";
    } else if (name == "msg") {
      repeated = repeated || text.find("repeat content") != std::string::npos ||
                 text.find("post content repeated") != std::string::npos;
    }
  }
  if (failed || !succeeded) outcome.code = 0;
  // This comes after the line above because a repeat message outranks a plain failure: `result`
  // "0" with "repeat content" gives -2. With "-1" the code stays 0, so that the expired token is
  // what counts.
  if (repeated && !outcome.timedOut) outcome.code = -2;
  return outcome;
}

NewAlbumOutcome judgeNewAlbum(int transferred, std::string_view reply) {
  NewAlbumOutcome outcome;
  outcome.ok = transferred;
  for (const auto& [name, text] : readReplyMembers(reply)) {
    if (name == "result") {
      if (text != "1") outcome.ok = 0;
      outcome.timedOut = outcome.timedOut || text == "-1";
    } else if (name == "album_id") {
      outcome.albumId = text;
    }
  }
  return outcome;
}

}  // namespace tarnwick::share

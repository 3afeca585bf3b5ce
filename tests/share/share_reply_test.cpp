// Reading and judging the web API's replies.
#include "share_judge.h"
#include "share_reply.h"

#include <gtest/gtest.h>

namespace tarnwick::share {
namespace {

// Feeds fixed reply texts to the member reader, the album list reader and the two judges, and
// compares the results with tables whose rows stand alone. Members come back as pairs of name and
// text in document order, repeats included. Values turn into text as JavaScript would do it: 1e21
// becomes 1e+21, and a null inside a list becomes nothing. Text that is not one whole JSON object
// yields no members. A result of -1 stands for a time-out, though the list reader and the judges
// differ on whether the bare number counts.
TEST(ReplyMembers, TextsOfEveryKindOfValueInDocumentOrder) {
  const struct {
    const char* reply;
    ReplyMembers expected;
  } cases[] = {
      {R"({"result":"1","msg":"ok"})", {{"result", "1"}, {"msg", "ok"}}},
      {R"({"result":1,"x":-1,"y":1.5,"z":1e21,"w":0.0000001})",
       {{"result", "1"}, {"x", "-1"}, {"y", "1.5"}, {"z", "1e+21"}, {"w", "1e-7"}}},
      {R"({"a":true,"b":false,"c":null})", {{"a", "true"}, {"b", "false"}, {"c", "null"}}},
      {R"({"list":[1,"two",null],"o":{"k":1}})", {{"list", "1,two,"}, {"o", "[object Object]"}}},
      {R"({"msg":"caf\u00e9 \"quoted\""})", {{"msg", "caf\xC3\xA9 \"quoted\""}}},
      {R"({"result":"0","result":"1"})", {{"result", "0"}, {"result", "1"}}},
      {R"({"Result":"1"})", {{"Result", "1"}}},
      {"upload failed", {}},
      {R"([{"result":"1"}])", {}},
      {R"({"result":"1"} trailing)", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(readReplyMembers(c.reply), c.expected) << c.reply;
}

// The id carries over between elements. In the third row A is filed under 1, B has no id and
// replaces it, and C, met before its own id 3, replaces B, so only C under 1 remains. With no id
// seen yet the key is empty. The number -1 neither sets timedOut nor keeps the albums from being
// read.
TEST(AlbumListReader, NamesIgnoringCaseIdsCarriedOverAndOnlyTheStringMinusOneTimesOut) {
  using Albums = QMap<QString, QString>;
  const struct {
    const char* reply;
    Albums albums;
    bool timedOut;
  } cases[] = {
      {R"({"result":"1","album_list":[{"album_id":"10","album_name":"Trip"},)"
       R"({"album_id":"2","album_name":"Home"}]})",
       {{"10", "Trip"}, {"2", "Home"}}, false},
      {R"({"RESULT":"1","Album_List":[{"album_id":7,"album_name":"Seven"}]})", {{"7", "Seven"}},
       false},
      // Names met before an id of their own file under the id seen last, the later one winning.
      {R"({"album_list":[{"album_id":"1","album_name":"A"},{"album_name":"B"},)"
       R"({"album_name":"C","album_id":"3"}]})",
       {{"1", "C"}}, false},
      {R"({"album_list":[{"album_name":"No id"}]})", {{"", "No id"}}, false},
      // Inside the elements the names must match exactly.
      {R"({"album_list":[{"Album_ID":"1","ALBUM_NAME":"A"}]})", {}, false},
      {R"({"result":"-1","album_list":[]})", {}, true},
      {R"({"Result":"-1"})", {}, true},
      {R"({"result":-1,"album_list":[{"album_id":"1","album_name":"A"}]})", {{"1", "A"}}, false},
      {R"({"result":"1","album_list":{"album_id":"1"}})", {}, false},
      {"<html>502</html>", {}, false},
  };
  for (const auto& c : cases) {
    const AlbumList list = readAlbumList(c.reply);
    EXPECT_EQ(list.albums, c.albums) << c.reply;
    EXPECT_EQ(list.timedOut, c.timedOut) << c.reply;
  }
}

// A message with a lower-case "repeat" gives -2 here whether the result is 1 or 0, while the
// capitalised one leaves the result to decide. A time-out goes before the message: -1 beside a
// repeated post gives 0. Of two results the later wins, and a missing one counts as failure.
TEST(UploadJudge, OutcomeCodes) {
  const struct {
    int transferred;
    const char* reply;
    int code;
    bool timedOut;
  } cases[] = {
      {1, R"({"result":"1","msg":"ok"})", 1, false},
      {1, R"({"result":1})", 1, false},
      {1, R"({"result":"1","msg":"post content repeated"})", -2, false},
      {1, R"({"result":"0","msg":"you repeat content here"})", -2, false},
      {1, R"({"result":"1","msg":"Post Content Repeated"})", 1, false},
      {1, R"({"result":"0","msg":"x"})", 0, false},
      {1, R"({"msg":"ok"})", 0, false},
      {1, R"({"result":"1","result":"0"})", 0, false},
      {1, R"({"result":"-1"})", 0, true},
      {1, R"({"result":-1,"msg":"post content repeated"})", 0, true},
      {1, "<html>Server error</html>", 0, false},
      {0, "upload failed", 0, false},
  };
  for (const auto& c : cases) {
    const UploadOutcome outcome = judgeUpload(c.transferred, c.reply);
    EXPECT_EQ(outcome.code, c.code) << c.reply;
    EXPECT_EQ(outcome.timedOut, c.timedOut) << c.reply;
  }
}

TEST(NewAlbumJudge, OutcomeAndAlbumId) {
  // Unlike an upload, a transferred reply without a result counts as success, even an HTML page,
  // which leaves the id empty. Only a result of 0 or -1 turns these rows into failures, and a 0
  // still hands on the id that came with it. With nothing transferred, the outcome is 0 and no
  // time-out.
  const struct {
    int transferred;
    const char* reply;
    int ok;
    const char* albumId;
    bool timedOut;
  } cases[] = {
      {1, R"({"result":"1","album_id":"123"})", 1, "123", false},
      {1, R"({"result":1,"album_id":45})", 1, "45", false},
      {1, R"({"result":"0","album_id":"123"})", 0, "123", false},
      {1, R"({"album_id":"5"})", 1, "5", false},
      {1, "<html>Server error</html>", 1, "", false},
      {1, R"({"result":"-1"})", 0, "", true},
      {0, "upload failed", 0, "", false},
      {0, "The URL is empty", 0, "", false},
  };
  for (const auto& c : cases) {
    const NewAlbumOutcome outcome = judgeNewAlbum(c.transferred, c.reply);
    EXPECT_EQ(outcome.ok, c.ok) << c.reply;
    EXPECT_EQ(outcome.albumId, c.albumId) << c.reply;
    EXPECT_EQ(outcome.timedOut, c.timedOut) << c.reply;
  }
}

}  // namespace
}  // namespace tarnwick::share

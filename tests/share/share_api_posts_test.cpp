// The three form posts against the loopback server: what goes out, byte for byte, and what
// comes back.
#include "share_api_client.h"
#include "share_api_fixture.h"
#include "share_api_urls.h"
#include "support/capture_stdout.h"
#include "support/multipart_form.h"

#include <QTemporaryDir>

#include <fstream>

namespace tarnwick::share::testing {
namespace {

using tarnwick::testing::FormPart;
using tarnwick::testing::HttpReply;
using tarnwick::testing::HttpRequest;
using tarnwick::testing::parseMultipartForm;

// Adds a picture file to the loopback fixture, written anew into a temporary folder for each test,
// along with helpers that send a fixed upload and take apart what the server received.
class PostsTest : public ShareApiTest {
 protected:
  void SetUp() override {
    // The override replaces the base version, so it must be called for the proxy exemption and the
    // server addresses to be in place.
    ShareApiTest::SetUp();
    photo = folder.filePath(QStringLiteral("Photo.jpg")).toStdString();
    // Larger than the size from which libcurl asks the server to confirm before sending the
    // body, and full of what a form's framing is made of.
    using namespace std::string_literals;
    // The s suffix keeps the embedded null character, at which a plain C string would end. Each
    // round adds 12 bytes, the last of them varying with the length, so the loop goes from 2 to
    // 1228802 bytes, the first such size not below 1200 * 1024.
    std::string bytes = "\xFF\xD8"s;
    while (bytes.size() < 1200 * 1024) bytes += "jpeg \r\n--\0\xFF"s + char(bytes.size() % 251);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test uploads it.
    std::ofstream(photo, std::ios::binary) << bytes + "\xFF\xD9"s;
  }

  // ASSERT cannot be used in a function that returns a value, so a missing request is recorded as
  // a failure and an empty one returned, instead of calling front() on an empty list.
  HttpRequest onlyRequest() {
    const auto requests = server.requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? HttpRequest{} : requests.front();
  }

  // The boundary between the parts is named in the Content-Type header, so the body alone is not
  // enough.
  static std::vector<FormPart> partsOf(const HttpRequest& request) {
    return parseMultipartForm(request.header("Content-Type"), request.body);
  }

  // An upload of the sharing window's kind: every field passed, several of them empty.
  int upload(int network, std::string& reply, curl_xferinfo_callback progress = nullptr) {
    // "NULL" is the four-letter word and not a null pointer, so it is sent as text. The quotes
    // around tok belong to the token and have to arrive with it.
    return apiUploadPhoto(network, photo.c_str(), "\"tok\"", "A day by the sea", "72157", "Trip",
                          "NULL", "", "", "1", "", "", reply, progress);
  }

  QTemporaryDir folder;
  std::string photo;
};

// Reduces the parts to pairs, so that one comparison covers their number, order, names and
// contents.
std::vector<std::pair<std::string, std::string>> namesAndValues(const std::vector<FormPart>& parts) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const FormPart& part : parts) result.emplace_back(part.name, part.data);
  return result;
}

// Follows one upload both ways: the reply and the progress calls on the client's side, then the
// request line, the header and the twelve parts as the server received them.
TEST_F(PostsTest, UploadSendsTwelvePartsInOrderWithTheFileAsPic) {
  server.queueReply({200, R"({"result":"1","msg":"ok"})"});
  // Static because the lambda must convert to a plain function pointer and so cannot capture a
  // local.
  static std::string progressTag;
  curl_xferinfo_callback progress = [](void* tag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    progressTag = static_cast<const char*>(tag);
    // Zero lets the transfer go on; libcurl aborts it on other values, save one reserved for its
    // own progress meter.
    return 0;
  };
  std::string reply;
  EXPECT_EQ(upload(ApiFlickr, reply, progress), 1);
  EXPECT_EQ(reply, R"({"result":"1","msg":"ok"})");
  EXPECT_EQ(progressTag, "upload");

  const HttpRequest request = onlyRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/intl/index.php/uploadphoto/flickr");
  EXPECT_EQ(request.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
  const auto parts = partsOf(request);
  // Read back in binary mode, so that the bytes sent are compared with those on disk, including
  // line ends and nulls.
  std::ifstream file(photo, std::ios::binary);
  const std::string photoBytes{std::istreambuf_iterator<char>(file), {}};
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"AuthKey", kApplicationKey}, {"AccessToken", "\"tok\""}, {"Description", "A day by the sea"},
      {"Pic", photoBytes},          {"AlbumID", "72157"},       {"AlbumName", "Trip"},
      {"AlbumDes", "NULL"},         {"Title", ""},              {"Tags", ""},
      {"IsPublic", "1"},            {"IsFamily", ""},           {"IsFriend", ""}};
  EXPECT_EQ(namesAndValues(parts), expected);
  // Has to hold before the parts are indexed below.
  ASSERT_EQ(parts.size(), 12u);
  EXPECT_EQ(parts[3].fileName, "Photo.jpg");
  EXPECT_EQ(parts[3].contentType, "image/jpeg");
  // An ordinary field carries no file name at all, which the optional tells apart from an empty
  // one.
  EXPECT_FALSE(parts[0].fileName.has_value());
}

// Null and empty differ: the null description, album and title vanish from the form, while the
// empty Tags is still sent as a part. AuthKey comes from the configuration and not from an
// argument, so it is there regardless.
TEST_F(PostsTest, ANullArgumentLeavesItsPartOut) {
  server.queueReply({200, "{}"});
  std::string reply;
  EXPECT_EQ(apiUploadPhoto(ApiTwitter, photo.c_str(), "t", nullptr, nullptr, nullptr, "NULL",
                           nullptr, "", nullptr, nullptr, nullptr, reply, nullptr),
            1);
  const auto parts = partsOf(onlyRequest());
  std::vector<std::string> names;
  for (const FormPart& part : parts) names.push_back(part.name);
  EXPECT_EQ(names, (std::vector<std::string>{"AuthKey", "AccessToken", "Pic", "AlbumDes", "Tags"}));
}

TEST_F(PostsTest, NewAlbumAndSuggestionSendTheirParts) {
  // Replies are handed out in the order they were queued, so the album call must come first.
  server.queueReply({200, R"({"result":"1","album_id":"123"})"});
  server.queueReply({200, "thanks"});
  std::string albumReply;
  std::string suggestReply;
  EXPECT_EQ(apiCreateAlbum(ApiQzone, "\"tok\"", "Summer", "", albumReply), 1);
  EXPECT_EQ(apiSuggest("Nice", "me@example.org", "linux", suggestReply), 1);
  EXPECT_EQ(albumReply, R"({"result":"1","album_id":"123"})");
  EXPECT_EQ(suggestReply, "thanks");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The fixture gives the Chinese-market address without a closing slash and the international one
  // with it; both must lead to a single slash before index.php.
  EXPECT_EQ(requests[0].target, "/cn/index.php/creatalbum/qzone");
  EXPECT_EQ(namesAndValues(partsOf(requests[0])),
            (std::vector<std::pair<std::string, std::string>>{{"AuthKey", kApplicationKey},
                                                              {"AccessToken", "\"tok\""},
                                                              {"AlbumName", "Summer"},
                                                              {"AlbumDes", ""}}));
  EXPECT_EQ(requests[1].target, "/cn/index.php/contactus/suggest");
  // A suggestion is sent without the application key or a token.
  EXPECT_EQ(namesAndValues(partsOf(requests[1])),
            (std::vector<std::pair<std::string, std::string>>{
                {"content", "Nice"}, {"email", "me@example.org"}, {"platform", "linux"}}));
}

// Neither 7 nor -1 has an address, so both calls return 0 with their own reply text, and the
// server must not have seen a request.
TEST_F(PostsTest, ACodeWithoutUrlSendsNothing) {
  for (int network : {7, -1}) {
    std::string uploadReply;
    std::string albumReply;
    EXPECT_EQ(upload(network, uploadReply), 0);
    EXPECT_EQ(apiCreateAlbum(network, "t", "a", "", albumReply), 0);
    EXPECT_EQ(uploadReply, kNoUrlReply);
    EXPECT_EQ(albumReply, kNoUrlReply);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PostsTest, RepliesAreKeptWholeWhateverTheirStatusOrPieces) {
  std::string large;
  // The running number makes each item different, so a piece that was lost, doubled or swapped
  // would show in the comparison.
  for (int i = 0; large.size() < 12000; ++i) large += "{\"n\":" + std::to_string(i) + "},";
  const HttpReply cases[] = {{200, large, {}, 60}, {500, "<html>Server error</html>"}, {404, ""}};
  for (const HttpReply& served : cases) {
    server.queueReply(served);
    std::string reply;
    // The result 1 says that a reply came in whole, not that the service agreed: the 500 page and
    // the empty 404 count as well.
    EXPECT_EQ(apiCreateAlbum(ApiFlickr, "t", "a", "", reply), 1);
    EXPECT_EQ(reply, served.body);
    // The global holds the same text as the caller's string after each call, including the empty
    // one.
    EXPECT_EQ(g_apiReply, served.body);
  }
}

TEST_F(PostsTest, FailedTransfersSayUploadFailed) {
  // A reply past the cap, a picture that cannot be read, a server that never answers.
  server.queueReply({200, std::string(kMaxApiReplyBytes + 1, 'x')});
  // The queued body is one byte over kMaxApiReplyBytes, the smallest size that must fail.
  std::string tooLong;
  EXPECT_EQ(apiCreateAlbum(ApiFlickr, "t", "a", "", tooLong), 0);
  EXPECT_EQ(tooLong, kFailedReply);

  std::string unreadable;
  EXPECT_EQ(apiUploadPhoto(ApiFlickr, "/nonexistent/Photo.jpg", "t", "", "", "", "NULL", "", "",
                           "", "", "", unreadable, nullptr),
            0);
  EXPECT_EQ(unreadable, kFailedReply);

  // Starts from the fixture's configuration to keep the addresses and the key, and shortens the
  // wait for an answer to one second so that the stalled upload ends soon. TearDown puts the
  // default back.
  ShareApiConfig quick = serverConfig();
  quick.answerMs = 1000;
  setShareApiConfig(quick);
  HttpReply stall;
  stall.stall = true;
  server.queueReply(stall);
  std::string stalled;
  EXPECT_EQ(upload(ApiFacebook, stalled), 0);
  EXPECT_EQ(stalled, kFailedReply);
}

// Captures standard error during one upload, in which neither the token nor the name of the called
// service method may appear.
TEST_F(PostsTest, NothingIsTracedToTheStandardStreams) {
  server.queueReply({200, "{}"});
  tarnwick::testing::CapturedStderr errors;
  std::string reply;
  upload(ApiFlickr, reply);
  // Ends the capture before the checks, which then work on the collected text.
  const std::string traced = errors.finish();
  EXPECT_EQ(traced.find("tok"), std::string::npos) << traced;
  EXPECT_EQ(traced.find("uploadphoto"), std::string::npos) << traced;
}

}  // namespace
}  // namespace tarnwick::share::testing

// Transfers of the sharing window that take long, with the program's own limits: one that keeps
// moving runs to its end however long it takes, one that stops or moves less than 1 KiB in 30 s
// ends with its failure, and a post whose last byte has gone waits longer than that for its answer
// to begin. Within a test every case starts at once: the album lists side by side on the window's
// event loop, the posts one after the other on their threads, as the program runs them. Posts never
// run side by side in one program, so those that wait for an answer are a test of their own, which
// runs beside the other.
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flickr_dlg.h"
#include "share_api_client.h"
#include "share_api_urls.h"
#include "share_token_store.h"
#include "share_transfer.h"
#include "share_window_fixture.h"
#include "support/multipart_form.h"
#include "support/wait_limits.h"

namespace share_testing {
namespace {

using namespace std::chrono_literals;
using tarnwick::share::ShareTransfer;
using tarnwick::testing::HttpReply;
using Clock = std::chrono::steady_clock;

// Well above the least a transfer must move (1 KiB in 30 s), and well below it.
constexpr std::size_t kSteadyBytesPerSecond = 256;
constexpr std::size_t kDripBytesPerSecond = 8;
// Two minutes, which each steady transfer here outlasts.
constexpr auto kLongerThanBefore = 120s;

// The body sent `bytesPerSecond` at a time, a second apart.
HttpReply paced(std::string body, std::size_t bytesPerSecond) {
  HttpReply reply{200, std::move(body)};
  reply.pieces = int((reply.body.size() + bytesPerSecond - 1) / bytesPerSecond);
  reply.pieceInterval = 1s;
  return reply;
}

// Runs the event loop until `done` holds, looking every 50 ms; false when minutes have passed first.
bool waitLong(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(tarnwick::testing::waitLimitMs(600000));
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, &QEventLoop::quit);
  look.start(50);
  while (!done() && Clock::now() < deadline) loop.exec();
  return done();
}

// When each of several things happened, from the start of the test.
class Moments {
 public:
  std::function<void()> at(const char* what) {
    return [this, what] { m_seen[what] = Clock::now() - m_start; };
  }
  bool seen(const char* what) const { return m_seen.count(what) > 0; }
  Clock::duration of(const char* what) const { return m_seen.at(what); }

 private:
  const Clock::time_point m_start = Clock::now();
  std::map<std::string, Clock::duration> m_seen;
};

class SlowTransfersTest : public ShareWindowTest {
 protected:
  // A file of `bytes` that does not compress.
  std::string photoOf(const char* name, std::size_t bytes) {
    const std::string path = scratch.filePath(QString::fromLatin1(name)).toStdString();
    std::mt19937 noise(7);
    std::string data(bytes, '\0');
    for (char& byte : data) byte = char(noise());
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

  static ShareTransfer::Job upload(int network, const std::string& photo) {
    return [network, photo](std::string& reply, curl_xferinfo_callback progress) {
      return tarnwick::share::apiUploadPhoto(network, photo.c_str(), "\"tok\"", "", "", "", "NULL", "", "", "",
                                             "", "", reply, progress);
    };
  }
};

TEST_F(SlowTransfersTest, ATransferRunsAsLongAsItKeepsMovingAndEndsWithItsFailureOnceItStalls) {
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"tok\"")),
            tarnwick::share::TokenStore::Stored);
  Moments moments;

  // Each window asks for the Flickr album list as it opens; the service answers the three in turn:
  // steadily for over two minutes, in drips, not at all.
  const int albums = 850;
  HttpReply silent;
  silent.stall = true;
  server->queueReply(paced(albumList(albums), kSteadyBytesPerSecond));
  server->queueReply(paced(albumList(40), kDripBytesPerSecond));
  server->queueReply(silent);
  const char* const listEnds[] = {"steady list", "dripping list", "silent list"};
  std::vector<std::unique_ptr<CShareView>> views;
  for (const char* end : listEnds) {
    views.push_back(std::make_unique<CShareView>(nullptr, nullptr));
    QObject::connect(views.back().get(), &CShareView::updateAlums, moments.at(end));
    QObject::connect(views.back().get(), &CShareView::requestFailed, moments.at(end));
    ASSERT_TRUE(waitLong([&] { return server->requests().size() == views.size(); }));
  }
  QSignalSpy listed(views[0].get(), &CShareView::updateAlums);

  // The posts: an upload the service reads slowly for over two minutes (then the rest at once, so
  // that what the system buffers has no part in it), and a new album whose answer drips.
  const std::string large = photoOf("large.jpg", 10 * 1024 * 1024);
  HttpReply readSlowly{200, R"({"result":"1","msg":"ok"})"};
  readSlowly.pacedRead = {16 * 1024, 1s, kLongerThanBefore + 5s};
  server->setRoute(route("uploadphoto/twitter"), readSlowly);
  server->setRoute(route("creatalbum/flickr"),
                   paced(R"({"result":"1","album_id":"9"})" + std::string(1500, ' '), kDripBytesPerSecond));
  ShareTransfer steady;
  QSignalSpy steadyEnd(&steady, &ShareTransfer::finished);
  QSignalSpy created(views[1].get(), &CShareView::newAlbumSuccess);
  QObject::connect(&steady, &ShareTransfer::finished, moments.at("steady upload"));
  ASSERT_TRUE(steady.start(upload(tarnwick::share::ApiTwitter, large)));
  views[1]->createAlbum(QStringLiteral("\"tok\""), QStringLiteral("Slow"), QString());

  ASSERT_TRUE(waitLong([&] {
    return steadyEnd.count() == 1 && created.count() == 1 &&
           moments.seen("steady list") && moments.seen("dripping list") && moments.seen("silent list");
  }));

  // The steady ones ran to their end, past the old limit, while the window went on.
  ASSERT_EQ(listed.count(), 1);
  using AlbumMap = QMap<QString, QString>;
  EXPECT_EQ(listed.at(0).at(0).value<AlbumMap>().size(), albums);
  EXPECT_EQ(views[0]->findChild<CFlickrDlg*>()->albumComboBox->count(), albums);
  EXPECT_GT(moments.of("steady list"), kLongerThanBefore);
  EXPECT_EQ(steadyEnd.at(0).at(0).toInt(), 1);
  EXPECT_EQ(steadyEnd.at(0).at(1).toByteArray(), QByteArray(R"({"result":"1","msg":"ok"})"));
  EXPECT_GT(moments.of("steady upload"), kLongerThanBefore);
  const auto uploads = requestsTo("uploadphoto/twitter");
  ASSERT_EQ(uploads.size(), 1u);
  std::ifstream sent(large, std::ios::binary);
  const std::string photo{std::istreambuf_iterator<char>(sent), {}};
  bool photoWhole = false;
  for (const auto& part : tarnwick::testing::parseMultipartForm(uploads[0].header("Content-Type"), uploads[0].body))
    photoWhole = photoWhole || (part.name == "Pic" && part.data == photo);
  EXPECT_TRUE(photoWhole);

  // The stalled ones ended with their failure, once 30 s had passed without 1 KiB.
  EXPECT_EQ(created.at(0).at(0).toInt(), 0);
  EXPECT_EQ(created.at(0).at(1).toString(), QString());
  for (int stalled : {1, 2}) {
    EXPECT_EQ(views[stalled]->findChild<CFlickrDlg*>()->messageLabel->text(), QStringLiteral("Album list timed out."))
        << listEnds[stalled];
    EXPECT_EQ(views[stalled]->findChild<CFlickrDlg*>()->albumComboBox->count(), 0) << listEnds[stalled];
    EXPECT_GE(moments.of(listEnds[stalled]), 30s) << listEnds[stalled];
  }
}

// Once the photo is all sent the service may work on it before it answers: its answer is awaited
// past the stall window, here for 45 s instead of the program's five minutes. An answer after a
// silence longer than the stall window is taken; an upload never answered ends with its failure once
// the wait is over; one whose photo stops going out part way still ends once it has stalled.
TEST_F(SlowTransfersTest, OnceThePhotoIsSentItsAnswerIsAwaitedLongerThanTheStallWindow) {
  constexpr auto kAnswerWait = 45s;
  constexpr auto kSilence = 35s;
  tarnwick::share::ShareApiConfig config = tarnwick::share::shareApiConfig();
  config.answerMs = int(std::chrono::milliseconds(kAnswerWait).count());
  tarnwick::share::setShareApiConfig(config);
  HttpReply late{200, R"({"result":"1","msg":"ok"})"};
  late.delay = kSilence;
  HttpReply silent;
  silent.stall = true;
  // Read a few bytes a second, far less than the stall rule asks, once the system's buffers are full.
  HttpReply readBarely = late;
  readBarely.pacedRead = {16, 1s, 600s};
  server->setRoute(route("uploadphoto/twitter"), late);
  server->setRoute(route("uploadphoto/flickr"), readBarely);
  server->setRoute(route("uploadphoto/facebook"), silent);

  // Each starts once the one before has ended, so that each one's time is its own.
  const struct {
    const char* what;
    int network;
    const std::string photo;
  } posts[] = {
      {"answered late", tarnwick::share::ApiTwitter, photoOf("photo.jpg", 100 * 1024)},
      {"stalled while sending", tarnwick::share::ApiFlickr, photoOf("large.jpg", 32 * 1024 * 1024)},
      {"never answered", tarnwick::share::ApiFacebook, photoOf("photo.jpg", 100 * 1024)},
  };
  constexpr int kPosts = 3;
  ShareTransfer transfers[kPosts];
  std::vector<std::unique_ptr<QSignalSpy>> ends;
  Moments moments;
  for (int i = 0; i < kPosts; ++i) {
    ends.push_back(std::make_unique<QSignalSpy>(&transfers[i], &ShareTransfer::finished));
    QObject::connect(&transfers[i], &ShareTransfer::finished, moments.at(posts[i].what));
    if (i + 1 < kPosts)
      QObject::connect(&transfers[i], &ShareTransfer::finished, [&, next = i + 1] {
        EXPECT_TRUE(transfers[next].start(upload(posts[next].network, posts[next].photo)));
      });
  }
  ASSERT_TRUE(transfers[0].start(upload(posts[0].network, posts[0].photo)));
  ASSERT_TRUE(waitLong([&] { return ends.back()->count() == 1; }));

  for (int i = 0; i < kPosts; ++i) ASSERT_EQ(ends[i]->count(), 1) << posts[i].what;
  EXPECT_EQ(ends[0]->at(0).at(0).toInt(), 1);
  EXPECT_EQ(ends[0]->at(0).at(1).toByteArray(), QByteArray(R"({"result":"1","msg":"ok"})"));
  EXPECT_GE(moments.of("answered late"), kSilence);
  for (int failed : {1, 2}) {
    EXPECT_EQ(ends[failed]->at(0).at(0).toInt(), 0) << posts[failed].what;
    EXPECT_EQ(ends[failed]->at(0).at(1).toByteArray(), QByteArray(tarnwick::share::kFailedReply)) << posts[failed].what;
  }
  const auto stalled = moments.of("stalled while sending") - moments.of("answered late");
  EXPECT_GE(stalled, 30s);
  EXPECT_LT(stalled, kAnswerWait);
  const auto unanswered = moments.of("never answered") - moments.of("stalled while sending");
  EXPECT_GE(unanswered, kAnswerWait);
  EXPECT_LT(unanswered, kAnswerWait + 15s);
  EXPECT_EQ(requestsTo("uploadphoto/facebook").size(), 1u);
}

}  // namespace
}  // namespace share_testing

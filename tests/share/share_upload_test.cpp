// Shares through the real main window and engine: the save into a private folder, the prepared
// photo, the upload and its outcome; a failed save; a service that never answers; a session that
// timed out; and no token in any log.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "flickr_dlg.h"
#include "shear_web_dlg.h"
#include "twitter_dlg.h"
#include "ip_client.h"
#include "share_log.h"
#include "share_token_store.h"
#include "share_window_fixture.h"
#include "support/capture_stdout.h"
#include "support/multipart_form.h"

namespace share_testing {
namespace {

using tarnwick::testing::HttpReply;

// The quotes belong to the stored value and go out with it in the AccessToken part. The time-out
// test strips them to get the bare text it searches the logs for.
const QString kToken = QStringLiteral("\"s3cr3t-t0ken\"");

class ShareUploadTest : public ShareWindowTest {
 protected:
  // The base fixture must come first, since it sets up the token file's place and starts the
  // server. The token is stored before any view exists, so the Flickr page finds it and loads its
  // albums without a login.
  void SetUp() override {
    ShareWindowTest::SetUp();
    ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("flickrToken"), kToken),
              tarnwick::share::TokenStore::Stored);
    server->setRoute(route("getalbums/flickr"),
                     {200, R"({"result":"1","album_list":[{"album_id":"72","album_name":"Trip"}]})"});
  }

  // The Flickr page, logged in with its albums loaded.
  CFlickrDlg& readyFlickrPage(CShareView& view) {
    // The check is EXPECT because ASSERT cannot be used in a function that returns a value.
    auto* flickr = view.findChild<CFlickrDlg*>();
    EXPECT_TRUE(waitFor([&] { return flickr->albumsLoaded(); }));
    return *flickr;
  }

  // What is left in the temporary-file folder of the test.
  QStringList temporaryFiles() const {
    // The base SetUp points TMPDIR at the scratch folder, which also holds other things, so only
    // names containing the share's prefix count.
    return QDir(scratch.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
        .filter(QStringLiteral("tarnwick-share"));
  }
};

std::map<std::string, tarnwick::testing::FormPart> partsByName(
    const tarnwick::testing::HttpRequest& request) {
  // Of two parts with one name the later wins. Reading a missing name through operator[] gives an
  // empty part, so such a check fails on its value instead of crashing.
  std::map<std::string, tarnwick::testing::FormPart> parts;
  for (auto& part : tarnwick::testing::parseMultipartForm(request.header("Content-Type"), request.body))
    parts[part.name] = part;
  return parts;
}

TEST_F(ShareUploadTest, AShareUploadsTheSavedPhotoAtMost1600PixelsAndOnlyOnce) {
  server->setRoute(route("uploadphoto/flickr"), {200, R"({"result":"1","msg":"ok"})"});
  CMainWindow& window = windowWithPicture(QSize(2400, 1200));
  CShareView& view = newView(&window);
  CFlickrDlg& flickr = readyFlickrPage(view);
  flickr.nameStr->setPlainText(QStringLiteral("Harbour"));
  QSignalSpy outcome(&view, &CShareView::uploadSuccess);
  // Capturing starts once the albums are loaded, so the printed text covers the share alone.
  tarnwick::testing::CapturedStdout out;
  flickr.shareBut->click();
  // Both checks run before the event loop turns again, so the click itself must start the share
  // and lock the other tabs.
  EXPECT_TRUE(view.isSharing());
  EXPECT_FALSE(view.shareViewTab->isTabEnabled(1));
  ASSERT_TRUE(waitFor([&] { return outcome.count() == 1; }));
  const std::string printed = out.finish();
  EXPECT_EQ(outcome.at(0).at(0).toInt(), 1);
  EXPECT_EQ(outcome.at(0).at(1).toInt(), 0);

  const auto uploads = requestsTo("uploadphoto/flickr");
  ASSERT_EQ(uploads.size(), 1u);
  // The upload traced its progress on standard output: the bytes sent so far, up to the whole form.
  std::vector<double> sentSoFar;
  std::istringstream lines(printed);
  // rfind with position 0 tests for a line that starts with "upload:". That prefix is 7 characters
  // long, so substr(7) leaves just the number for stod.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("upload:", 0) == 0) sentSoFar.push_back(std::stod(line.substr(7)));
  ASSERT_FALSE(sentSoFar.empty()) << printed;
  // Equal neighbours still count as sorted, so a byte count reported twice passes, while one that
  // falls back fails.
  EXPECT_TRUE(std::is_sorted(sentSoFar.begin(), sentSoFar.end())) << printed;
  EXPECT_EQ(sentSoFar.back(), double(uploads[0].body.size())) << printed;
  // This pins the printed format, which stod alone would not: %f gives six decimals, so a body of
  // 5000 bytes must appear as "upload:5000.000000".
  char last[64];
  std::snprintf(last, sizeof last, "upload:%f\n", double(uploads[0].body.size()));
  EXPECT_NE(printed.find(last), std::string::npos) << printed;
  auto parts = partsByName(uploads[0]);
  EXPECT_EQ(parts["AccessToken"].data, kToken.toStdString());
  EXPECT_EQ(parts["Title"].data, "Harbour");
  EXPECT_EQ(parts["AlbumID"].data, "72");
  EXPECT_EQ(parts["AlbumName"].data, "Trip");
  EXPECT_EQ(parts["AlbumDes"].data, "NULL");
  EXPECT_EQ(parts["IsPublic"].data, "0");
  EXPECT_EQ(parts["Pic"].fileName, "Photo.jpg");
  // The size is read from the JPEG bytes the server received. The longer edge goes from 2400 to
  // 1600, a factor of 2/3, so 1200 becomes 800.
  const QImage sent = QImage::fromData(QByteArray::fromStdString(parts["Pic"].data), "JPG");
  EXPECT_EQ(sent.size(), QSize(1600, 800));

  // The progress of the upload was shown; the photo's folder is gone with the share.
  const auto* progress = view.findChild<QProgressBar*>(QStringLiteral("uploadProgress"));
  EXPECT_TRUE(progress->isHidden());
  // Without this check a bar that never got a range would pass the next one with 0 equal to 0.
  EXPECT_GT(progress->maximum(), 0);
  EXPECT_EQ(progress->value(), progress->maximum());
  EXPECT_FALSE(view.isSharing());
  EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(", ").toStdString();

  // A later save answer under the share's request id starts nothing.
  emit g_pIPClient->saveOK(13, true);
  EXPECT_TRUE(progress->isHidden());
  EXPECT_FALSE(view.isSharing());
  EXPECT_EQ(outcome.count(), 1);
}

TEST_F(ShareUploadTest, AFailedSaveIsReportedAndTheSaveAnsweringLaterSendsNothing) {
  CMainWindow& window = windowWithPicture(QSize(320, 240));
  CShareView& view = newView(&window);
  CFlickrDlg& flickr = readyFlickrPage(view);
  QSignalSpy outcome(&view, &CShareView::uploadSuccess);
  // The click starts a real save whose answer needs the event loop, so the failure emitted next
  // gets in before it.
  flickr.shareBut->click();
  // The save's failure as the engine client reports it; the real save's answer follows later.
  emit g_pIPClient->saveOK(13, false);
  EXPECT_EQ(outcome.count(), 1);
  // The real save has to finish before the checks below; otherwise they could pass simply because
  // its late answer had not yet come.
  waitFor([] { return !g_pIPClient->isSaving(); });
  EXPECT_EQ(outcome.at(0).at(0).toInt(), 0);
  EXPECT_TRUE(requestsTo("uploadphoto/flickr").empty());
  EXPECT_TRUE(flickr.shareBut->isEnabled());
  EXPECT_TRUE(view.shareViewTab->isTabEnabled(1));
  EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(ShareUploadTest, WhileTheServiceNeverAnswersTheWindowRunsOnAndClosingItCancels) {
  HttpReply stall;
  stall.stall = true;
  server->setRoute(route("uploadphoto/flickr"), stall);
  CMainWindow& window = windowWithPicture(QSize(320, 240));
  CShareView& view = newView(&window);
  CFlickrDlg& flickr = readyFlickrPage(view);
  QSignalSpy outcome(&view, &CShareView::uploadSuccess);
  flickr.shareBut->click();
  // The test's own loop keeps turning while the post waits: the window is not held.
  int turns = 0;
  // The wait ends once the server has recorded the post. Its answer stays stalled, so the share
  // must still be running in the checks that follow.
  ASSERT_TRUE(waitFor([&] { return ++turns > 0 && !requestsTo("uploadphoto/flickr").empty(); }));
  EXPECT_TRUE(view.isSharing());
  EXPECT_TRUE(view.findChild<QProgressBar*>(QStringLiteral("uploadProgress"))->isVisible());
  view.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
  EXPECT_FALSE(view.isVisible());
  // Destroying the view here, not in TearDown, lets the test look at what is left afterwards. The
  // references view and flickr must not be used from here on; the spy keeps its own list and stays
  // readable.
  view_.reset();
  EXPECT_EQ(outcome.count(), 0);
  EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(ShareUploadTest, ATimedOutSessionAsksForALoginAndNoLogHoldsTheToken) {
  // The service's message carries the token without its quotes, which would end the JSON string
  // early: "token s3cr3t-t0ken expired". A log that copied the message unchanged would therefore
  // show the token.
  server->setRoute(route("uploadphoto/flickr"),
                   {200, R"({"result":"-1","msg":"token )" + kToken.mid(1, kToken.size() - 2).toStdString() +
                             R"( expired"})"});
  CMainWindow& window = windowWithPicture(QSize(320, 240));
  // Both captures start before the view is made, so the album request that carries the token is
  // covered as well as the upload.
  tarnwick::testing::CapturedStdout out;
  tarnwick::testing::CapturedStderr errors;
  CShareView& view = newView(&window);
  CFlickrDlg& flickr = readyFlickrPage(view);
  QSignalSpy outcome(&view, &CShareView::uploadSuccess);
  QSignalSpy failed(&view, &CShareView::authActiveFailed);
  flickr.shareBut->click();
  ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }));
  const std::string printed = out.finish() + errors.finish();
  // The modal hook and the login watcher write to the same list, so this also fixes the order: the
  // message comes before the login.
  EXPECT_EQ(events, (QStringList{"message 6", "login"}));
  EXPECT_EQ(outcome.count(), 0);
  // The page's sending state ended with the abandoned login.
  EXPECT_TRUE(flickr.shareBut->isEnabled());
  EXPECT_TRUE(view.shareViewTab->isTabEnabled(1));

  QFile log(tarnwick::share::shareLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray logged = log.readAll();
  // This shows that the service's message did reach the log, without which the search for the
  // token below would prove nothing.
  EXPECT_TRUE(logged.contains("expired")) << logged.toStdString();
  for (const std::string& text : {printed, logged.toStdString()})
    EXPECT_EQ(text.find("s3cr3t-t0ken"), std::string::npos) << text;
}

TEST_F(ShareUploadTest, ANewLoginAfterATimedOutTwitterShareLeavesEveryTabUsable) {
  server->setRoute(route("uploadphoto/twitter"), {200, R"({"result":"-1","msg":"expired"})"});
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("twitterToken"), QStringLiteral("\"old\"")),
            tarnwick::share::TokenStore::Stored);
  CMainWindow& window = windowWithPicture(QSize(320, 240));
  CShareView& view = newView(&window);
  // The other tabs stay disabled until the Flickr albums are in, so the change to the Twitter tab
  // has to wait for them.
  readyFlickrPage(view);
  view.shareViewTab->setCurrentIndex(2);
  auto* twitter = view.findChild<CTwitter*>();
  // The service hands over a new token and the login closes itself.
  closeLogins = false;
  // This runs while the login is still handling its show event, so accepting it is put off to the
  // next turn of the loop. The watcher's own close is switched off above, as it would compete with
  // the accept.
  whenLoginShows = [&view] {
    CShearWebDlg* login = view.loginDialog();
    emit login->getTokenFinished(true, QStringLiteral("\"new\""), 2);
    QTimer::singleShot(0, login, [login] { login->done(QDialog::Accepted); });
  };
  QSignalSpy success(&view, &CShareView::authSuccess);
  twitter->shareBut->click();
  ASSERT_TRUE(waitFor([&] { return success.count() == 1; }));
  EXPECT_EQ(events, (QStringList{"message 6", "login"}));
  // The new token has replaced "old", the one stored at the start.
  EXPECT_EQ(tarnwick::share::shareToken(QStringLiteral("twitterToken")), QStringLiteral("\"new\""));
  EXPECT_TRUE(twitter->shareBut->isEnabled());
  EXPECT_TRUE(view.shareViewTab->isTabEnabled(0));
  EXPECT_TRUE(view.shareViewTab->isTabEnabled(1));
}

}  // namespace
}  // namespace share_testing

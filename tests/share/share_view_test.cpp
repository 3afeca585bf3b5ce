// The sharing window against the HTTPS test server: stored tokens and album lists, tab changes,
// the session time-out, logins that end without a token, and the window's own keys and preview.
#include <sys/stat.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "facebook_dlg.h"
#include "flickr_dlg.h"
#include "settings_path.h"
#include "share_token_store.h"
#include "share_window_fixture.h"
#include "shear_web_dlg.h"
#include "twitter_dlg.h"

namespace share_testing {
namespace {

using tarnwick::testing::HttpReply;

// The albums come with 72 before 10, but the map they are compared with is sorted by key, so the
// order in the answer does not matter.
const std::string kAlbums = R"({"result":"1","album_list":[{"album_id":"72","album_name":"Trip"},)"
                            R"({"album_id":"10","album_name":"Home"}]})";

// The spy keeps its arguments as QVariants. It can hold this map type because the fixture's SetUp
// registers it by name.
QMap<QString, QString> albumsOf(const QSignalSpy& spy, int index) {
  return spy.at(index).at(0).value<QMap<QString, QString>>();
}

using SharingWindowTest = ShareWindowTest;

TEST_F(SharingWindowTest, AStoredFlickrTokenLoadsTheAlbumsAtOnceWhileTheOtherTabsWait) {
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"tok\"")),
            tarnwick::share::TokenStore::Stored);
  server->setRoute(route("getalbums/flickr"), {200, kAlbums});
  CShareView& view = newView();
  // Attaching the spy after the view is shown loses nothing, because the answer can only be
  // handled once the test waits and the event loop runs.
  QSignalSpy albums(&view, &CShareView::updateAlums);
  auto* flickr = view.findChild<CFlickrDlg*>();
  EXPECT_EQ(view.shareViewTab->count(), 3);
  EXPECT_EQ(view.shareViewTab->currentIndex(), 0);
  // These checks come before the first wait, so they see the window while the album list is still
  // on its way.
  EXPECT_FALSE(view.shareViewTab->isTabEnabled(1));
  EXPECT_FALSE(view.shareViewTab->isTabEnabled(2));
  EXPECT_FALSE(flickr->shareBut->isEnabled());

  ASSERT_TRUE(waitFor([&] { return albums.count() == 1; }));
  const auto requests = requestsTo("getalbums/flickr");
  ASSERT_EQ(requests.size(), 1u);
  // AuthKey is the application key from the fixture's configuration. The token's own quotes are
  // sent percent-encoded, so "tok" becomes %22tok%22.
  EXPECT_EQ(requests[0].query, "AuthKey=1234abcdefghijklmnopqrst&Rand=22222&AccessToken=%22tok%22");
  EXPECT_EQ(albumsOf(albums, 0), (QMap<QString, QString>{{"10", "Home"}, {"72", "Trip"}}));
  EXPECT_EQ(albums.at(0).at(1).toInt(), 0);
  EXPECT_TRUE(flickr->albumsLoaded());
  EXPECT_TRUE(view.shareViewTab->isTabEnabled(1) && view.shareViewTab->isTabEnabled(2));
  EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
}

TEST_F(SharingWindowTest, ATimedOutAlbumListGivesAnEmptyListThenMessageSixThenANewLogin) {
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"old\"")),
            tarnwick::share::TokenStore::Stored);
  server->setRoute(route("getalbums/flickr"), {200, R"({"result":"-1","album_list":[]})"});
  CShareView& view = newView();
  // The album signal is written into the list that the modal hook and the login watcher also fill,
  // so one comparison checks the order of all three.
  QObject::connect(&view, &CShareView::updateAlums, [&](const QMap<QString, QString>& albums, int tab) {
    events << QStringLiteral("albums %1 of tab %2").arg(albums.size()).arg(tab);
  });
  QSignalSpy failed(&view, &CShareView::authActiveFailed);
  ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }));
  EXPECT_EQ(events, (QStringList{"albums 0 of tab 0", "message 6", "login"}));
  // The login page's request is waited for on its own, as the server may record it after the login
  // has already been closed.
  EXPECT_TRUE(waitFor([&] { return requestsTo("getlogin/flickr").size() == 1; }));
  // The abandoned login leaves every tab usable again.
  EXPECT_TRUE(view.shareViewTab->isTabEnabled(1) && view.shareViewTab->isTabEnabled(2));
}

TEST_F(SharingWindowTest, ATokenFromTheLoginIsStoredProtectedAndLoadsTheAlbumsOfItsTab) {
  server->setRoute(route("getalbums/flickr"), {200, kAlbums});
  CShareView& view = newView();
  QSignalSpy success(&view, &CShareView::authSuccess);
  QSignalSpy albums(&view, &CShareView::updateAlums);
  // The slot is called directly, as if a login had just handed over a token; the last argument is
  // the tab, here 0 for Flickr. Success is expected as soon as the call returns, while the albums
  // need a wait.
  view.onGetTokenFinished(true, QStringLiteral("\"abcd\""), 0);
  EXPECT_EQ(success.count(), 1);
  EXPECT_EQ(tarnwick::share::shareToken(QStringLiteral("flickrToken")), QStringLiteral("\"abcd\""));
  struct stat status {};
  ASSERT_EQ(::stat(qPrintable(tarnwick::share::tokenFilePath()), &status), 0);
  // The mask keeps the nine permission bits; 0600 lets the owner alone read and write the file.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  QFile settings(settingsPath);
  // The settings file need not exist. It is then left unopened, readAll gives nothing, and the
  // check below still holds.
  ASSERT_TRUE(!settings.exists() || settings.open(QIODevice::ReadOnly));
  EXPECT_FALSE(settings.readAll().contains("abcd"));
  ASSERT_TRUE(waitFor([&] { return albums.count() == 1; }));
  EXPECT_EQ(requestsTo("getalbums/flickr").at(0).query,
            "AuthKey=1234abcdefghijklmnopqrst&Rand=22222&AccessToken=%22abcd%22");

  // A Twitter token needs no album list; a failed login stores nothing.
  view.onGetTokenFinished(true, QStringLiteral("\"tw\""), 2);
  view.onGetTokenFinished(false, QString(), 1);
  // The two successes are the Flickr and the Twitter token; the failed Facebook login between tabs
  // adds none.
  EXPECT_EQ(success.count(), 2);
  EXPECT_EQ(success.at(1).at(0).toInt(), 2);
  EXPECT_EQ(tarnwick::share::shareToken(QStringLiteral("twitterToken")), QStringLiteral("\"tw\""));
  EXPECT_FALSE(tarnwick::share::hasShareToken(QStringLiteral("facebookToken")));
  EXPECT_TRUE(requestsTo("getalbums/twitter").empty());
}

// A login whose token the token file cannot take ends refused, its page saying why, and the file
// as it was: one over the read limit (which may still hold another network's token), or a token
// that with the other network's would take the file past it.
TEST_F(SharingWindowTest, ALoginWhoseTokenTheFileCannotTakeIsRefusedSayingWhyAndTheFileKept) {
  // This is well-formed JSON that still holds a Twitter token, but its Facebook value of 1,100,000
  // characters takes it over the read limit.
  const QByteArray unreadable =
      "{\"facebookToken\":\"" + QByteArray(1100 * 1000, 'f') + "\",\"twitterToken\":\"\\\"tw\\\"\"}";
  const struct {
    const char* what;
    QByteArray file;  // empty: a file with another network's token, as the program writes it
    QString token;
    QString says;
  } cases[] = {
      {"a token file over the read limit", unreadable, QStringLiteral("\"new\""),
       QStringLiteral("Login failed: bad token file.")},
      {"a token too large", {}, QString(1100 * 1000, QLatin1Char('t')),
       QStringLiteral("Login failed: token too large.")},
  };
  // Each case starts from its own token file and a new view, and must end with that file
  // unchanged, byte for byte.
  for (const auto& c : cases) {
    const QString path = tarnwick::share::tokenFilePath();
    QFile::remove(path);
    // An empty entry has the file written by the store itself; otherwise the bytes of the case are
    // written as they stand.
    if (c.file.isEmpty()) {
      ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("twitterToken"), QStringLiteral("\"tw\"")),
                tarnwick::share::TokenStore::Stored);
    } else {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
      ASSERT_EQ(file.write(c.file), c.file.size()) << c.what;
      file.close();
      ::chmod(qPrintable(path), 0600);
    }
    // The bytes are taken before the view opens, so a change made at any point of the login shows
    // up in the comparison at the end.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly)) << c.what;
    const QByteArray kept = before.readAll();
    before.close();

    CShareView& view = newView();
    auto* flickr = view.findChild<CFlickrDlg*>();
    // The service hands over the token and the login closes itself.
    closeLogins = false;
    // The token is copied into the function, which is kept in the fixture beyond this pass of the
    // loop. The view is held by reference, so the function has to be set again for each new view.
    whenLoginShows = [&view, token = c.token] {
      CShearWebDlg* login = view.loginDialog();
      emit login->getTokenFinished(true, token, 0);
      QTimer::singleShot(0, login, [login] { login->done(QDialog::Accepted); });
    };
    QSignalSpy success(&view, &CShareView::authSuccess);
    QSignalSpy told(&view, &CShareView::requestFailed);
    flickr->loginBtn->click();
    // The refusal arrives as requestFailed, and the page's text is read only after it.
    ASSERT_TRUE(waitFor([&] { return told.count() == 1; })) << c.what;
    EXPECT_EQ(flickr->messageLabel->text(), c.says) << c.what;
    EXPECT_EQ(success.count(), 0) << c.what;
    EXPECT_FALSE(view.hasStoredToken(QStringLiteral("flickrToken"))) << c.what;
    // isVisibleTo asks whether the button would show if its page did, so the answer does not hang
    // on the state of the windows around it.
    EXPECT_TRUE(flickr->loginBtn->isVisibleTo(flickr) && flickr->loginBtn->isEnabled()) << c.what;
    EXPECT_TRUE(view.shareViewTab->isTabEnabled(1) && view.shareViewTab->isTabEnabled(2)) << c.what;
    EXPECT_TRUE(requestsTo("getalbums/flickr").empty()) << c.what;
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly)) << c.what;
    // The contents are compared inside EXPECT_TRUE so that a failure prints the case's name and
    // not more than a megabyte of file.
    EXPECT_TRUE(after.readAll() == kept) << c.what << ": the token file changed";
    EXPECT_FALSE(tarnwick::share::hasShareToken(QStringLiteral("flickrToken"))) << c.what;
  }
  // Over both cases there is one login each and no message box: the reason is told on the page
  // alone.
  EXPECT_EQ(events, (QStringList{"login", "login"}));
}

TEST_F(SharingWindowTest, AnAbandonedLoginReportsItselfAndEnablesTheTabs) {
  CShareView& view = newView();
  QSignalSpy failed(&view, &CShareView::authActiveFailed);
  // The other tabs are disabled by hand first, so finding them enabled at the end shows that the
  // abandoned login did it.
  view.enableOtherTabs(0, false);
  view.login();
  EXPECT_EQ(events, QStringList{"login"});
  ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }));
  EXPECT_EQ(failed.at(0).at(0).toInt(), 0);
  EXPECT_TRUE(view.shareViewTab->isTabEnabled(1) && view.shareViewTab->isTabEnabled(2));
}

TEST_F(SharingWindowTest, OnlyAFullHttpsAnswerOfTheServiceNamesTheLoginPage) {
  // The second case drops the first five characters, "https", and puts "http" in front, so it
  // names the same host and path without TLS.
  const std::string page = server->baseUrl() + "login/flickr";
  const struct {
    const char* what;
    HttpReply reply;
  } cases[] = {
      {"an error status", {500, page}},
      {"a plain http page", {200, "http" + page.substr(5)}},
      {"a page of another site", {200, "https://login.example.org/flickr"}},
  };
  for (const auto& c : cases) {
    server->setRoute(route("getlogin/flickr"), c.reply);
    CShareView& view = newView();
    closeLogins = false;
    // The watcher's immediate close is off, since it could end the login before the answer
    // arrived. The dialog is closed once it has a failure to show, which the checks below then
    // read.
    whenLoginShows = closeLoginOnceItFails(view);
    view.login();
    EXPECT_EQ(view.loginDialog()->webView(), nullptr) << c.what;
    EXPECT_EQ(view.loginDialog()->failure(), QStringLiteral("Login page not loaded.")) << c.what;
  }
  // One request per case shows that each refusal came from a fresh answer of the service.
  EXPECT_EQ(requestsTo("getlogin/flickr").size(), 3u);
}

TEST_F(SharingWindowTest, TheFacebookTabLoadsItsAlbumsOnceAndTwitterNeedsNone) {
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("facebookToken"), QStringLiteral("\"fb\"")),
            tarnwick::share::TokenStore::Stored);
  server->setRoute(route("getalbums/facebook"), {200, kAlbums});
  CShareView& view = newView();
  QSignalSpy albums(&view, &CShareView::updateAlums);
  view.shareViewTab->setCurrentIndex(1);
  EXPECT_FALSE(view.shareViewTab->isTabEnabled(0));
  EXPECT_FALSE(view.shareViewTab->isTabEnabled(2));
  ASSERT_TRUE(waitFor([&] { return albums.count() == 1; }));
  EXPECT_EQ(albums.at(0).at(1).toInt(), 1);
  ASSERT_EQ(requestsTo("getalbums/facebook").size(), 1u);
  // The Facebook request differs from the Flickr one in that it has no Rand parameter.
  EXPECT_EQ(requestsTo("getalbums/facebook")[0].query,
            "AuthKey=1234abcdefghijklmnopqrst&AccessToken=%22fb%22");

  view.shareViewTab->setCurrentIndex(2);
  view.shareViewTab->setCurrentIndex(1);
  EXPECT_TRUE(view.shareViewTab->isTabEnabled(0));
  // This counts every request the server received, not just those for albums, so it covers the
  // change to Twitter as well as the return to Facebook.
  EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(SharingWindowTest, ThePreviewIsFittedAsTheMainWindowAsks) {
  CShareView& view = newView();
  QImage preview(300, 200, QImage::Format_RGB32);
  preview.fill(Qt::darkCyan);
  // The picture is 3:2 in every case. Fit 1 enlarges 300x200 by 1.6 to 480x320 and -1 doubles it
  // to 600x400, while 0 and the unlisted value 7 leave its size alone.
  const struct {
    int fit;
    QSize size;
  } cases[] = {{0, {300, 200}}, {1, {480, 320}}, {-1, {600, 400}}, {7, {300, 200}}};
  for (const auto& c : cases) {
    view.setImage(preview, c.fit);
    for (CSharePage* page : view.findChildren<CSharePage*>()) {
      // The page named CTencentDlg keeps its preview in a label with another object name, so the
      // name to look up is chosen per page.
      const QPixmap* shown =
          page->findChild<QLabel*>(page->objectName() == "CTencentDlg" ? "graphicsView" : "imageLabel")
              ->pixmap();
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->size(), c.size) << c.fit << " " << page->objectName().toStdString();
    }
  }
}

TEST_F(SharingWindowTest, EscapeAndTheRightButtonInsideAPageCloseNothing) {
  CShareView& view = newView();
  auto* twitter = view.findChild<CTwitter*>();
  view.shareViewTab->setCurrentIndex(2);
  // A key that a button does not use passes on to its parents, so without the page stopping it
  // Escape would reach the dialog and close it.
  QTest::keyClick(twitter->loginBtn, Qt::Key_Escape);
  QTest::mouseClick(twitter, Qt::RightButton);
  EXPECT_TRUE(view.isVisible());
  EXPECT_TRUE(twitter->isVisible());
  EXPECT_EQ(view.result(), QDialog::Rejected);
  // The tab bar lies outside the pages, so here Escape does close the window. This shows that the
  // key works and that the page was what held it back.
  QTest::keyClick(view.shareViewTab->tabBar(), Qt::Key_Escape);
  EXPECT_FALSE(view.isVisible());
}

TEST_F(SharingWindowTest, ANewAlbumIsAnsweredFromTheServiceAndATimeOutAsksForALogin) {
  server->setRoute(route("creatalbum/flickr"), {200, R"({"result":"1","album_id":"123"})"});
  CShareView& view = newView();
  QSignalSpy created(&view, &CShareView::newAlbumSuccess);
  // The token is passed in by the caller; none has been stored in this test.
  view.createAlbum(QStringLiteral("\"tok\""), QStringLiteral("Summer"), QString());
  ASSERT_TRUE(waitFor([&] { return created.count() == 1; }));
  EXPECT_EQ(created.at(0).at(0).toInt(), 1);
  EXPECT_EQ(created.at(0).at(1).toString(), QStringLiteral("123"));

  server->setRoute(route("creatalbum/flickr"), {200, R"({"result":"-1"})"});
  view.createAlbum(QStringLiteral("\"tok\""), QStringLiteral("Winter"), QString());
  ASSERT_TRUE(waitFor([&] { return created.count() == 2; }));
  // A time-out still answers the caller, with 0 for failure, besides asking for the login.
  EXPECT_EQ(created.at(1).at(0).toInt(), 0);
  // The list covers both calls, so the successful creation must have caused no message and no
  // login.
  EXPECT_EQ(events, (QStringList{"message 6", "login"}));
}

}  // namespace
}  // namespace share_testing

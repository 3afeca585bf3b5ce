// Hostile and failing answers of the photo service to the sharing window's requests: too large,
// too slow, from a site the window does not trust. Each ends as a failure the page names, with the
// page and the other tabs usable again, and never as a share's outcome.
#include <QSignalSpy>
#include <QTimer>

#include "facebook_dlg.h"
#include "flickr_dlg.h"
#include "share_api_config.h"
#include "share_token_store.h"
#include "share_window_fixture.h"
#include "shear_web_dlg.h"
#include "support/test_certificates.h"
#include "support/wait_limits.h"

namespace share_testing {
namespace {

using tarnwick::testing::HttpReply;

// Sent in `pieces` chunks 2 ms apart, without a declared length.
HttpReply trickled(std::string body, int pieces) {
  HttpReply reply{200, std::move(body)};
  reply.pieces = pieces;
  return reply;
}

class ReplyLimitsTest : public ShareWindowTest {
 protected:
  // The page's state once its request has failed: the reason shown, its controls and the other
  // tabs usable, no share's outcome.
  void expectUsableSaying(CShareView& view, CSharePage& page, const QString& reason, const char* what) {
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("messageLabel"))->text(), reason) << what;
    EXPECT_TRUE(page.findChild<QPushButton*>(QStringLiteral("cancelButton"))->isEnabled()) << what;
    EXPECT_TRUE(page.findChild<QPushButton*>(QStringLiteral("loginBtn"))->isEnabled()) << what;
    for (int tab = 0; tab < view.shareViewTab->count(); ++tab)
      EXPECT_TRUE(view.shareViewTab->isTabEnabled(tab)) << what << ", tab " << tab;
  }
};

TEST_F(ReplyLimitsTest, AnAlbumListTooLargeTooSlowOrFromAnUntrustedSiteFailsAndSaysSo) {
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"tok\"")),
            tarnwick::share::TokenStore::Stored);
  // A site whose certificate no authority of the window vouches for.
  const auto stranger = tarnwick::testing::makeTestCertificates();
  tarnwick::testing::LoopbackHttpServer untrusted({stranger.serverPem, stranger.serverKeyPem});
  untrusted.setRoute(route("getalbums/flickr"), {200, albumList(2)});
  const tarnwick::share::ShareApiConfig normal = tarnwick::share::shareApiConfig();
  tarnwick::share::ShareApiConfig quick = normal;
  quick.stallMs = 100;
  tarnwick::share::ShareApiConfig elsewhere = normal;
  elsewhere.internationalUrl = QString::fromStdString(untrusted.baseUrl() + "intl/");

  const struct {
    const char* what;
    HttpReply reply;
    const tarnwick::share::ShareApiConfig& config;
    const char* reason;
  } cases[] = {
      {"a body past the cap, declared", {200, std::string(tarnwick::share::kMaxApiReplyBytes + 1, ' ')},
       normal, "Album list too large."},
      {"more albums than the cap holds, sent as they come",
       trickled(albumList(int(tarnwick::share::kMaxApiReplyBytes / 30)), 8), normal, "Album list too large."},
      {"a byte at a time, stalling", trickled(albumList(2), 400), quick, "Album list timed out."},
      {"an untrusted site", {200, albumList(2)}, elsewhere, "Album list: untrusted site."},
      {"an error page", {500, albumList(2)}, normal, "Album list not loaded."},
  };
  for (const auto& c : cases) {
    server->setRoute(route("getalbums/flickr"), c.reply);
    tarnwick::share::setShareApiConfig(c.config);
    CShareView& view = newView();
    QSignalSpy failed(&view, &CShareView::requestFailed);
    QSignalSpy outcome(&view, &CShareView::uploadSuccess);
    QSignalSpy albums(&view, &CShareView::updateAlums);
    ASSERT_TRUE(waitFor([&] { return failed.count() == 1; })) << c.what;
    auto* flickr = view.findChild<CFlickrDlg*>();
    expectUsableSaying(view, *flickr, QString::fromLatin1(c.reason), c.what);
    EXPECT_FALSE(flickr->albumsLoaded()) << c.what;
    EXPECT_EQ(flickr->albumComboBox->count(), 0) << c.what;
    EXPECT_TRUE(outcome.isEmpty()) << c.what;
    EXPECT_TRUE(albums.isEmpty()) << c.what;
  }
}

TEST_F(ReplyLimitsTest, ALoginPageThatNeverEndsIsAFailureTheLoginAndThePageSay) {
  HttpReply endless = trickled("https://127.0.0.1/" + std::string(399, 'x'), 400);
  server->setRoute(route("getlogin/facebook"), endless);
  tarnwick::share::ShareApiConfig quick = tarnwick::share::shareApiConfig();
  quick.stallMs = 100;
  tarnwick::share::setShareApiConfig(quick);
  closeLogins = false;
  CShareView& view = newView();
  QString said;
  whenLoginShows = [&view, &said, close = closeLoginOnceItFails(view)] {
    close();
    QObject::connect(view.loginDialog(), &QDialog::finished, [&view, &said] { said = view.loginDialog()->failure(); });
  };
  view.shareViewTab->setCurrentIndex(1);
  auto* facebook = view.findChild<CFacebookDlg*>();
  // The login runs until the page's request has failed and the user has read why.
  facebook->loginBtn->click();
  EXPECT_EQ(events, QStringList{"login"});
  EXPECT_EQ(said, QStringLiteral("Login page not loaded."));
  EXPECT_FALSE(view.loginDialog()->isVisible());
  ASSERT_TRUE(waitFor([&] { return facebook->messageLabel->text() == "Login page not loaded."; }));
  expectUsableSaying(view, *facebook, QStringLiteral("Login page not loaded."), "the login page");
}

}  // namespace
}  // namespace share_testing

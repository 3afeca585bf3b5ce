// The network pages of the sharing window, driven by the window's signals as it emits them:
// their states, length limits, upload fields, albums, the description prompt, Sina's check, the
// QQ zone's new albums and the pictures their forms name.
#include <QFile>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "facebook_dlg.h"
#include "flickr_dlg.h"
#include "new_album_dialog.h"
#include "qzone_dlg.h"
#include "renren_dlg.h"
#include "share_token_store.h"
#include "share_window_fixture.h"
#include "sina_mb_dlg.h"
#include "support/multipart_form.h"
#include "tencent_dlg.h"
#include "twitter_dlg.h"

namespace share_testing {
namespace {

using Albums = QMap<QString, QString>;

// The fields stand in the order of getUploadParams' output parameters, and the expected values
// below are written in that order, so a change of order has to be made in both.
struct UploadFields {
  QString description, albumId, albumName, title, tags, isPublic, isFamily, isFriend;
  bool operator==(const UploadFields& o) const {
    return std::tie(description, albumId, albumName, title, tags, isPublic, isFamily, isFriend) ==
           std::tie(o.description, o.albumId, o.albumName, o.title, o.tags, o.isPublic, o.isFamily,
                    o.isFriend);
  }
};

// Fields a page leaves alone stay null strings, and Qt compares a null string equal to an empty
// one, so the expected values can write "" for them.
UploadFields fieldsOf(const CSharePage& page) {
  UploadFields f;
  page.getUploadParams(f.description, f.albumId, f.albumName, f.title, f.tags, f.isPublic, f.isFamily,
                       f.isFriend);
  return f;
}

std::ostream& operator<<(std::ostream& out, const UploadFields& f) {
  return out << "[" << f.description.toStdString() << "|" << f.albumId.toStdString() << "|"
             << f.albumName.toStdString() << "|" << f.title.toStdString() << "|" << f.tags.toStdString()
             << "|" << f.isPublic.toStdString() << "]";
}

// The helpers find widgets in the window by type or object name, so a test has to call newView()
// before page(), and a renamed widget has to be renamed here too.
class SharePagesTest : public ShareWindowTest {
 protected:
  template <typename Page>
  Page& page() {
    return *view_->findChild<Page*>();
  }
  QLabel& status(CSharePage& page) { return *page.findChild<QLabel*>(QStringLiteral("messageLabel")); }
  // isEnabled() is false as well when a parent widget is disabled, so this is the state the user
  // meets.
  static bool enabled(CSharePage& page, const char* name) {
    return page.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled();
  }
  bool otherTabsEnabled(int tab) const {
    for (int i = 0; i < view_->shareViewTab->count(); ++i)
      if (i != tab && !view_->shareViewTab->isTabEnabled(i)) return false;
    return true;
  }
  static void placeCursor(QTextEdit& field, int position) {
    // textCursor() gives a copy, so moving it has no effect on the field until setTextCursor()
    // puts it back.
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(position);
    field.setTextCursor(cursor);
  }
};

// The limits count UTF-16 units, the units of QString's length. With the limit of 30, a text of 25
// takes only five of ten pasted characters: three x, 01234 and the other 22 x make 30.
TEST_F(SharePagesTest, EveryLimitCutsTypingAndPastingAtTheCursor) {
  newView();
  // page and field are Qt object names, not class names: CFacebookDlg's object is called
  // FacebookDlg.
  const struct {
    const char* page;
    const char* field;
    int limit;
  } cases[] = {{"CFlickrDlg", "nameStr", 260},         {"CFlickrDlg", "labelStr", 260},
               {"CFlickrDlg", "descriptionStr", 1000}, {"FacebookDlg", "descriptionStr", 1000},
               {"CTwitter", "descriptionStr", 95},     {"CQzoneDlg", "titleStr", 30},
               {"CQzoneDlg", "descriptionStr", 200},   {"CRenRenDlg", "descriptionStr", 240},
               {"CSinaMBDlg", "descriptionStr", 120},  {"CTencentDlg", "descriptionStr", 120}};
  // One character that takes two UTF-16 units, a surrogate pair.
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page) + "." + c.field);
    auto* page = view_->findChild<CSharePage*>(QString::fromLatin1(c.page));
    ASSERT_NE(page, nullptr);
    auto* field = page->findChild<QTextEdit*>(QString::fromLatin1(c.field));
    // One more character typed at the end is dropped again.
    field->setPlainText(QString(c.limit, QLatin1Char('a')));
    placeCursor(*field, c.limit);
    QTest::keyClick(field, Qt::Key_B);
    EXPECT_EQ(field->toPlainText(), QString(c.limit, QLatin1Char('a')));
    EXPECT_EQ(field->textCursor().position(), c.limit);
    // Ten pasted into the middle of a text five short of the limit: the first five stay.
    const QString before(c.limit - 5, QLatin1Char('x'));
    field->setPlainText(before);
    placeCursor(*field, 3);
    field->insertPlainText(QStringLiteral("0123456789"));
    EXPECT_EQ(field->toPlainText(), before.left(3) + QStringLiteral("01234") + before.mid(3));
    // The cursor stands after the kept part, 3 + 5 = 8, and not at the end of the text.
    EXPECT_EQ(field->textCursor().position(), 8);
    // An emoji that would end past the limit goes whole.
    field->setPlainText(QString(c.limit - 1, QLatin1Char('y')));
    placeCursor(*field, c.limit - 1);
    // limit - 1 plus two units is one too many. Cutting just that unit would leave half a
    // surrogate pair, so both go.
    field->insertPlainText(emoji);
    EXPECT_EQ(field->toPlainText(), QString(c.limit - 1, QLatin1Char('y')));
  }
}

// The test emits the window's signals itself in place of server replies. Each step starts from the
// state the one before it left, so their order matters: logged out, login without a token, login
// with one, albums, upload results, change of user.
TEST_F(SharePagesTest, TheFlickrAndFacebookPagesGoThroughTheirStatesOnTheWindowsSignals) {
  CShareView& view = newView();
  for (CSharePage* page : std::initializer_list<CSharePage*>{&page<CFlickrDlg>(), &page<CFacebookDlg>()}) {
    // The id is the page's tab index too, and the last argument of the signals that are meant for
    // it.
    const int id = page->pageId();
    SCOPED_TRACE(page->objectName().toStdString());
    // The page's own tab is the current one, as when the user works in it.
    view.shareViewTab->setCurrentIndex(id);
    auto* login = page->findChild<QPushButton*>(QStringLiteral("loginBtn"));
    auto* panel = page->findChild<QWidget*>(QStringLiteral("shareWidget"));
    // Logged out.
    EXPECT_TRUE(login->isVisibleTo(page));
    // isVisibleTo() asks whether the widget would show if the page did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(panel->isVisibleTo(page));
    EXPECT_EQ(status(*page).text(), QString());

    // A login that ended without a stored token: only the login button comes back.
    page->setControlsEnabled(false);
    emit view.authSuccess(id);
    // A cleared status is a single space on these pages. It is empty only until something sets it,
    // as above.
    EXPECT_EQ(status(*page).text(), QStringLiteral(" "));
    EXPECT_TRUE(enabled(*page, "loginBtn"));
    EXPECT_FALSE(enabled(*page, "shareBut"));

    // A login that stored a token: the share panel waits for the albums with the other tabs.
    view.storeToken(id == 0 ? "flickrToken" : "facebookToken", "\"t\"");
    // The same signal as before, but the page now finds a token in the store, so the token has to
    // be stored first.
    emit view.authSuccess(id);
    EXPECT_FALSE(login->isVisibleTo(page));
    EXPECT_TRUE(panel->isVisibleTo(page));
    EXPECT_EQ(status(*page).text(), QStringLiteral("Loading album list..."));
    EXPECT_FALSE(enabled(*page, "shareBut"));
    EXPECT_FALSE(otherTabsEnabled(id));

    // Signals for another page change nothing.
    emit view.updateAlums(Albums{{"1", "Elsewhere"}}, 2);
    // The signals reach the pages they are not meant for too, and a page tells by the id; 2 is
    // Twitter's.
    emit view.uploadSuccess(1, 2);
    emit view.authActiveFailed(2);
    EXPECT_EQ(status(*page).text(), QStringLiteral("Loading album list..."));
    EXPECT_FALSE(page->albumsLoaded());

    emit view.updateAlums(Albums{{"7", "Trip"}}, id);
    EXPECT_TRUE(page->albumsLoaded());
    EXPECT_EQ(status(*page).text(), QStringLiteral(" "));
    EXPECT_TRUE(enabled(*page, "shareBut"));
    EXPECT_TRUE(otherTabsEnabled(id));

    // The results of uploads; after a repeated post the status stays red.
    const struct {
      int result;
      QString text;
    } results[] = {
        {0, "Failed to share!"},           {1, "Photo shared successfully!"},
        {-1, "Failed to share!"},          {-2, "Repeated sharing not permitted during a single session."},
        {2, "Photo shared successfully!"}, {3, "Photo shared successfully!"}};
    // The order counts: -2 turns the status red, and 2 and 3 come after it to show that a later
    // success changes the text but not the colour, which is checked after the loop.
    for (const auto& r : results) {
      // Controls and tabs are switched off first, as during an upload, so that what is enabled
      // afterwards is the signal's doing.
      page->setControlsEnabled(false);
      view.enableOtherTabs(id, false);
      emit view.uploadSuccess(r.result, id);
      EXPECT_EQ(status(*page).text(), r.text) << r.result;
      // The outcome fits on its line, where the label is narrowest, in the label's own font (a
      // repeated post drops it).
      if (r.result >= -1 && r.result <= 1) {
        // Applies the style sheet to a label that may not have been shown yet; without it font()
        // could still give the default font.
        status(*page).ensurePolished();
        EXPECT_LE(QFontMetrics(status(*page).font()).horizontalAdvance(r.text), status(*page).minimumWidth())
            << r.result;
      }
      EXPECT_TRUE(enabled(*page, "shareBut")) << r.result;
      EXPECT_TRUE(otherTabsEnabled(id)) << r.result;
    }
    EXPECT_EQ(status(*page).styleSheet(), QStringLiteral("color:rgb(217, 26, 26)"));

    // Switching the user logs in anew; the test server has no login page, so the login says so
    // until the user closes it, and the page says so too, with its controls back.
    QSignalSpy abandoned(&view, &CShareView::authActiveFailed);
    bool loggingIn = false;
    // The page's waiting state lasts only while the login runs, inside the click() below, so the
    // hook records it before it lets the login close.
    whenLoginShows = [&, close = closeLoginOnceItFails(view)] {
      // A change of user also forgets the albums, so albumsLoaded() is false again although the
      // old list had come.
      loggingIn = status(*page).text() == QStringLiteral("loading...") && !page->albumsLoaded() &&
                  !enabled(*page, "shareBut");
      close();
    };
    closeLogins = false;
    page->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    closeLogins = true;
    // The hook refers to locals of this turn of the loop, so it has to go before they do.
    whenLoginShows = {};
    EXPECT_TRUE(loggingIn);
    ASSERT_TRUE(waitFor([&] { return abandoned.count() == 1; }));
    ASSERT_TRUE(waitFor([&] { return status(*page).text() == QStringLiteral("Login page not loaded."); }));
    EXPECT_TRUE(enabled(*page, "shareBut"));
  }
}

TEST_F(SharePagesTest, TheTwitterPageNeedsNoAlbumsAndLeavesARepeatedPostUnsaid) {
  CShareView& view = newView();
  CTwitter& twitter = page<CTwitter>();
  twitter.setControlsEnabled(false);
  view.storeToken("twitterToken", "\"tw\"");
  emit view.authSuccess(2);
  EXPECT_TRUE(twitter.shareWidget->isVisibleTo(&twitter));
  EXPECT_TRUE(twitter.shareBut->isEnabled() && twitter.descriptionStr->isEnabled());
  EXPECT_EQ(twitter.messageLabel->text(), QStringLiteral(" "));
  emit view.uploadSuccess(0, 2);
  // The 0 came first to put a known text in place: after -2 the page keeps it and does not turn
  // red.
  emit view.uploadSuccess(-2, 2);
  EXPECT_EQ(twitter.messageLabel->text(), QStringLiteral("Failed to share!"));
  EXPECT_NE(twitter.messageLabel->styleSheet(), QStringLiteral("color:rgb(217, 26, 26)"));
}

TEST_F(SharePagesTest, ThePagesWithoutATabSignalTheirWaitsAndKeepTheirOwnStatusTexts) {
  const Albums albums{{"3", "Family"}};
  // The tokens are stored before the window is made, so each authSuccess below counts as a login
  // that stored one.
  for (const char* key : {"qzoneToken", "renrenToken", "sinaToken", "qqToken"})
    ASSERT_EQ(tarnwick::share::storeShareToken(key, "\"x\""), tarnwick::share::TokenStore::Stored);
  CShareView& view = newView();
  const struct {
    CUntabbedSharePage* page;
    bool albums;
    QString afterLogin;  // the status once the login stored a token
    QString sending;
    QString success;
  } cases[] = {
      {&page<CQzoneDlg>(), true, "Updating album list...", "Uploading...", "Uploaded success."},
      {&page<CRenRenDlg>(), true, "Updating album list...", "Uploading...", "Uploaded success."},
      {&page<CSinaMBDlg>(), false, "", "Uploading...", "Uploaded success."},
      {&page<CTencentDlg>(), false, "Loading web page...", "Upload...", "Uploaded success."},
  };
  for (const auto& c : cases) {
    CUntabbedSharePage& page = *c.page;
    const int id = page.pageId();
    SCOPED_TRACE(page.objectName().toStdString());
    QSignalSpy tabs(&page, &CUntabbedSharePage::setOtherTabEnabled);
    // A known text shows what authSuccess does to it: Sina clears it, Tencent leaves it and the
    // two pages with albums replace it.
    status(page).setText(QStringLiteral("Loading web page..."));
    emit view.authSuccess(id);
    EXPECT_EQ(status(page).text(), c.afterLogin);
    EXPECT_EQ(enabled(page, "shareBut"), !c.albums);
    if (c.albums) {
      ASSERT_EQ(tabs.count(), 1);
      EXPECT_EQ(tabs.at(0), (QList<QVariant>{id, false}));
      emit view.updateAlums(albums, id);
      EXPECT_EQ(tabs.at(1), (QList<QVariant>{id, true}));
      EXPECT_EQ(status(page).text(), QStringLiteral(" "));
    }
    // Untabbed pages never touch the window's tabs.
    EXPECT_TRUE(otherTabsEnabled(0));
    // Sina refuses to share an empty description or the untouched prompt, so each page gets some
    // words.
    page.findChild<QTextEdit*>(QStringLiteral("descriptionStr"))->setPlainText(QStringLiteral("Words"));
    tabs.clear();
    // Calls the slot by name through the meta-object, since the loop holds only the base type. In
    // the same thread it runs at once, so the status can be checked on the next line.
    QMetaObject::invokeMethod(&page, "sharePhoto");
    EXPECT_EQ(status(page).text(), c.sending);
    EXPECT_EQ(tabs.at(0), (QList<QVariant>{id, false}));
    EXPECT_FALSE(enabled(page, "shareBut"));
    emit view.uploadSuccess(1, id);
    EXPECT_TRUE(enabled(page, "shareBut"));
    EXPECT_EQ(status(page).text(), c.success);
    EXPECT_EQ(tabs.last(), (QList<QVariant>{id, true}));
  }
}

TEST_F(SharePagesTest, EachPageGivesItsUploadFields) {
  CShareView& view = newView();
  // The pages with albums: Flickr, Facebook, the QQ zone and RenRen. The map sorts its ids as
  // text, so "10" comes before "2": index 0 is Trip and index 1 is Home.
  for (int id : {0, 1, 3, 5}) emit view.updateAlums(Albums{{"10", "Trip"}, {"2", "Home"}}, id);
  CFlickrDlg& flickr = page<CFlickrDlg>();
  flickr.nameStr->setPlainText(QStringLiteral("Harbour"));
  flickr.descriptionStr->setPlainText(QStringLiteral("At dusk"));
  flickr.labelStr->setPlainText(QStringLiteral("sea, boats"));
  flickr.albumComboBox->setCurrentIndex(1);
  EXPECT_EQ(fieldsOf(flickr), (UploadFields{"At dusk", "2", "Home", "Harbour", "sea, boats", "0", "", ""}));
  flickr.publicRadioButton->setChecked(true);
  EXPECT_EQ(fieldsOf(flickr).isPublic, QStringLiteral("1"));

  CFacebookDlg& facebook = page<CFacebookDlg>();
  facebook.descriptionStr->setPlainText(QStringLiteral("Hello"));
  EXPECT_EQ(fieldsOf(facebook), (UploadFields{"Hello", "10", "Trip", "", "", "", "", ""}));
  page<CTwitter>().descriptionStr->setPlainText(QStringLiteral("Short"));
  EXPECT_EQ(fieldsOf(page<CTwitter>()), (UploadFields{"Short", "", "", "", "", "", "", ""}));

  // The untouched prompt is no description, except on Sina, which refuses to share it anyway.
  CQzoneDlg& qzone = page<CQzoneDlg>();
  qzone.titleStr->setPlainText(QStringLiteral("Title"));
  EXPECT_EQ(fieldsOf(qzone), (UploadFields{"", "10", "Trip", "Title", "", "", "", ""}));
  EXPECT_EQ(fieldsOf(page<CRenRenDlg>()), (UploadFields{"", "10", "Trip", "", "", "", "", ""}));
  EXPECT_EQ(fieldsOf(page<CTencentDlg>()), (UploadFields{"", "", "", "", "", "", "", ""}));
  EXPECT_EQ(fieldsOf(page<CSinaMBDlg>()), (UploadFields{"share photo", "", "", "", "", "", "", ""}));
}

TEST_F(SharePagesTest, AlbumsAreSortedByIdAsTextAndTheChosenOneIsSentWhenNamesRepeat) {
  CShareView& view = newView();
  // Sorted as text the ids are 10, 2, 5, which gives the names Trip, Trip, Home.
  emit view.updateAlums(Albums{{"5", "Home"}, {"2", "Trip"}, {"10", "Trip"}}, 0);
  QComboBox& albums = *page<CFlickrDlg>().albumComboBox;
  ASSERT_EQ(albums.count(), 3);
  EXPECT_EQ(albums.itemText(0), QStringLiteral("Trip"));
  EXPECT_EQ(albums.itemText(1), QStringLiteral("Trip"));
  EXPECT_EQ(albums.itemText(2), QStringLiteral("Home"));
  // Both entries are called Trip, so only an id kept with each entry can tell them apart; a lookup
  // by name would give the same album twice.
  for (int index : {0, 1}) {
    albums.setCurrentIndex(index);
    EXPECT_EQ(fieldsOf(page<CFlickrDlg>()).albumId, index == 0 ? QStringLiteral("10") : QStringLiteral("2"));
  }
  // An empty list leaves the page without albums, so the window asks again next time.
  emit view.updateAlums(Albums{}, 1);
  EXPECT_FALSE(page<CFacebookDlg>().albumsLoaded());
}

TEST_F(SharePagesTest, SinaRefusesAnEmptyOrUntouchedDescriptionInRedUntilTheNextShare) {
  CShareView& view = newView(&newWindow());
  CSinaMBDlg& sina = page<CSinaMBDlg>();
  QSignalSpy tabs(&sina, &CUntabbedSharePage::setOtherTabEnabled);
  QSignalSpy shared(&view, &CShareView::uploadSuccess);
  for (const QString& description : {QStringLiteral("share photo"), QString()}) {
    sina.descriptionStr->setPlainText(description);
    sina.setControlsEnabled(false);
    sina.sharePhoto();
    EXPECT_EQ(sina.messageLabel->text(), QStringLiteral("please input description"));
    EXPECT_EQ(sina.messageLabel->styleSheet(), QStringLiteral("color:rgb(217, 26, 26)"));
    EXPECT_TRUE(sina.shareBut->isEnabled());
    EXPECT_EQ(tabs.last(), (QList<QVariant>{4, true}));
  }
  EXPECT_FALSE(view.isSharing());
  sina.descriptionStr->setPlainText(QStringLiteral("A description"));
  sina.sharePhoto();
  EXPECT_EQ(sina.messageLabel->text(), QStringLiteral("Uploading..."));
  EXPECT_EQ(sina.messageLabel->styleSheet(), QStringLiteral("color:rgb(210, 210, 210);"));
  EXPECT_TRUE(view.isSharing());
  EXPECT_TRUE(waitFor([&] { return !view.isSharing(); }));
}

TEST_F(SharePagesTest, ThePromptGoesWithTheFirstClickIntoTheDescription) {
  newView();
  CQzoneDlg& qzone = page<CQzoneDlg>();
  // A text edit gets its mouse events through its viewport, so clicks go there, while keys go to
  // the edit itself.
  QWidget* box = qzone.descriptionStr->viewport();
  EXPECT_EQ(qzone.descriptionStr->toPlainText(), QStringLiteral("share photo"));
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(qzone.descriptionStr->toPlainText(), QString());
  EXPECT_TRUE(qzone.descriptionStr->styleSheet().contains(QStringLiteral("rgb(180, 180, 180)")));
  QTest::keyClicks(qzone.descriptionStr, QStringLiteral("Mine"));
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(qzone.descriptionStr->toPlainText(), QStringLiteral("Mine"));

  // Typing before any click goes into the prompt, which then stays.
  CRenRenDlg& renren = page<CRenRenDlg>();
  // At the end, so that the ! makes the text "share photo!". That is no longer the prompt, and the
  // click leaves it.
  renren.descriptionStr->moveCursor(QTextCursor::End);
  QTest::keyClicks(renren.descriptionStr, QStringLiteral("!"));
  QTest::mouseClick(renren.descriptionStr->viewport(), Qt::LeftButton);
  EXPECT_EQ(renren.descriptionStr->toPlainText(), QStringLiteral("share photo!"));
}

TEST_F(SharePagesTest, TheQqZoneCreatesNamedAlbumsOnlyWithAToken) {
  server->setRoute(route("creatalbum/flickr"), {200, R"({"result":"1","album_id":"123"})"});
  CShareView& view = newView();
  QString name;
  // Answers the new album dialog in the user's place. `name` is held by reference, so each call
  // types the value it has at that moment.
  tarnwick::setModalHook([&](QDialog& dialog) {
    static_cast<CNewAlbumDialog&>(dialog).nameStr->setPlainText(name);
    return tarnwick::DialogAnswer::Ok;
  });
  CQzoneDlg& qzone = page<CQzoneDlg>();
  name = QStringLiteral("Summer");
  qzone.newAlbum();
  EXPECT_EQ(qzone.messageLabel->text(), QStringLiteral("User not authorized!"));
  name.clear();
  // There is still no token, yet the missing name is what the page reports: the name is checked
  // first.
  qzone.newAlbum();
  EXPECT_EQ(qzone.messageLabel->text(), QStringLiteral("Please specify album name!"));
  EXPECT_TRUE(server->requests().empty());

  // With a token, as after a login.
  view.storeToken("qzoneToken", "\"qz\"");
  emit view.authSuccess(3);
  emit view.updateAlums(Albums{{"7", "Summer"}}, 3);
  QSignalSpy created(&view, &CShareView::newAlbumSuccess);
  name = QStringLiteral("Summer");
  qzone.newAlbum();
  EXPECT_EQ(qzone.messageLabel->text(), QStringLiteral("Create Album..."));
  EXPECT_FALSE(qzone.newAlbumBut->isEnabled());
  ASSERT_TRUE(waitFor([&] { return created.count() == 1; }));
  EXPECT_EQ(qzone.messageLabel->text(), QStringLiteral("Album created successfully!"));
  EXPECT_TRUE(qzone.newAlbumBut->isEnabled());
  // The new album of an existing name stands beside the old one, each with its id.
  ASSERT_EQ(qzone.albumComboBox->count(), 2);
  // The new album is added at the end and the selection stays on the old one.
  EXPECT_EQ(qzone.albumComboBox->currentIndex(), 0);
  qzone.albumComboBox->setCurrentIndex(1);
  EXPECT_EQ(fieldsOf(qzone).albumId, QStringLiteral("123"));

  server->setRoute(route("creatalbum/flickr"), {200, R"({"result":"0"})"});
  name = QStringLiteral("Winter");
  qzone.newAlbum();
  // newAlbumSuccess comes after a failed creation too, so its count goes to 2 while the list stays
  // at two albums.
  ASSERT_TRUE(waitFor([&] { return created.count() == 2; }));
  EXPECT_EQ(qzone.messageLabel->text(), QStringLiteral("Failed to create new album!"));
  EXPECT_EQ(qzone.albumComboBox->count(), 2);
}

TEST_F(SharePagesTest, TheFlickrPageSharesItsTitleAndDescriptionEndToEnd) {
  // With the token stored before the window opens, the page loads its albums without a login, and
  // the share button waits for that reply.
  ASSERT_EQ(tarnwick::share::storeShareToken("flickrToken", "\"fl\""), tarnwick::share::TokenStore::Stored);
  server->setRoute(route("getalbums/flickr"), {200, R"({"result":"1","album_list":[]})"});
  server->setRoute(route("uploadphoto/flickr"), {200, R"({"result":"1","msg":"ok"})"});
  CMainWindow& window = windowWithPicture(QSize(200, 150));
  CShareView& view = newView(&window);
  CFlickrDlg& flickr = page<CFlickrDlg>();
  ASSERT_TRUE(waitFor([&] { return flickr.shareBut->isEnabled(); }));
  flickr.nameStr->setPlainText(QStringLiteral("Harbour"));
  flickr.descriptionStr->setPlainText(QString::fromUtf8("Evening light, caf\xC3\xA9 <b>open</b>"));
  flickr.publicRadioButton->setChecked(true);
  QTest::mouseClick(flickr.shareBut, Qt::LeftButton);
  EXPECT_EQ(flickr.messageLabel->text(), QStringLiteral("Sending..."));
  // Waits for any new text, so that a failure shows at once in the next check rather than as a
  // time-out.
  ASSERT_TRUE(waitFor([&] { return flickr.messageLabel->text() != QStringLiteral("Sending..."); }));
  EXPECT_EQ(flickr.messageLabel->text(), QStringLiteral("Photo shared successfully!"));
  const auto uploads = requestsTo("uploadphoto/flickr");
  ASSERT_EQ(uploads.size(), 1u);
  std::map<std::string, std::string> fields;
  for (const auto& part :
       tarnwick::testing::parseMultipartForm(uploads[0].header("Content-Type"), uploads[0].body))
    fields[part.name] = part.data;
  EXPECT_EQ(fields["Title"], "Harbour");
  EXPECT_EQ(fields["Description"], "Evening light, caf\xC3\xA9 <b>open</b>");
  EXPECT_EQ(fields["IsPublic"], "1");
  // The album list was empty, so there is no id to send. Indexing the map also gives "" for a part
  // that is absent.
  EXPECT_EQ(fields["AlbumID"], "");
  (void)view;
}

TEST_F(SharePagesTest, EveryPictureTheFormsNameIsCompiledIn) {
  CShareView& view = newView();
  CNewAlbumDialog album(nullptr);
  QStringList missing;
  // Captures what stands between the brackets of url(...). A path that starts with :/ names a
  // compiled-in resource, and QFile::exists() can look it up like a file.
  const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
  int found = 0;
  for (QWidget* root : std::initializer_list<QWidget*>{&view, &album}) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() leaves out the root, which may have a style sheet of its own.
    widgets << root;
    for (QWidget* widget : widgets)
      for (auto match = url.globalMatch(widget->styleSheet()); match.hasNext();) {
        const QString path = match.next().captured(1);
        ++found;
        if (!QFile::exists(path)) missing << widget->objectName() + ": " + path;
      }
  }
  // The search above covers only style sheets, so the tab icons are checked on their own: an icon
  // without a picture gives a null pixmap.
  for (int tab = 0; tab < view.shareViewTab->count(); ++tab)
    EXPECT_FALSE(view.shareViewTab->tabIcon(tab).pixmap(98, 30).isNull());
  // Guards the check below, which would also pass if the search had found nothing.
  EXPECT_GT(found, 100);
  EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

}  // namespace
}  // namespace share_testing

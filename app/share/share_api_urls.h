#pragma once
// The URLs of the photo-service web API's five requests.
#include <QString>
#include <QUrl>

namespace tarnwick::share {

// The network code of the upload and new-album requests.
enum ShareApiNetwork {
  ApiRenren = 0,
  ApiQq = 1,
  ApiQzone = 2,
  ApiSina = 3,
  ApiFlickr = 4,
  ApiFacebook = 5,
  ApiTwitter = 6,
};

// The last word of the upload and new-album paths; null for a code outside 0-6.
const char* networkPathWord(int network);

// Every builder gives an empty URL when the code or page has none, or when its service's base
// URL is missing or not http(s). Substituted values are percent-encoded, so that no value can
// change the path or add a query item.
QUrl uploadPhotoUrl(int network);
QUrl createAlbumUrl(int network);
QUrl suggestUrl();
// Pages 0 Flickr, 1 Facebook, 2 Twitter (the sharing window's tab index).
QUrl loginPageUrl(int page);
QUrl albumListUrl(int page, const QString& accessToken);

// An https address on the international service's own host and port: the only pages whose text
// may hand the program an access token, and the only replies that may name a login page.
bool isInternationalServicePage(const QUrl& url);
// An https address the web login may show: the international service's, or one on a configured
// login host or its subdomains.
bool isAllowedLoginPage(const QUrl& url);

}  // namespace tarnwick::share

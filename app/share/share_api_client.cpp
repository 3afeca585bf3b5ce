#include "share_api_client.h"

#include "share_api_config.h"
#include "share_api_urls.h"
#include "stall_watch.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>

namespace tarnwick::share {

std::string g_apiReply;

namespace {

constexpr char kUploadTag[] = "upload";

thread_local const std::atomic<bool>* t_cancelFlag = nullptr;

// Every post reports its progress here, at least once a second: a cancelled post stops, and so does
// an overdue one (see overdue); others hand the report on to the caller's progress function, with
// the data pointer on the text "upload".
struct ProgressRelay {
  curl_xferinfo_callback caller;
  const std::atomic<bool>* cancel;
  StallWatch stall;
  std::chrono::milliseconds answerWait;
  // Once the request's last byte has gone: when, and how much of the answer had come by then.
  std::optional<StallWatch::Clock::time_point> sentAt{};
  curl_off_t answerBeforeSent = 0;
  bool answering = false;
};

// The stall rule holds while the request goes; after its last byte the service may take answerWait
// to begin its answer (it may work on the photo first), and from the answer's first byte on the
// stall rule holds again.
bool overdue(ProgressRelay& relay, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow,
             StallWatch::Clock::time_point now) {
  if (!relay.sentAt && upTotal > 0 && upNow >= upTotal) {
    relay.sentAt = now;
    relay.answerBeforeSent = downNow;
  }
  if (relay.sentAt && !relay.answering) {
    if (downNow == relay.answerBeforeSent) return now - *relay.sentAt >= relay.answerWait;
    relay.answering = true;
    relay.stall.restart(downNow + upNow, now);
  }
  relay.stall.advance(downNow + upNow, now);
  return relay.stall.stalled(now);
}

int relayProgress(void* data, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                  curl_off_t upNow) {
  auto* relay = static_cast<ProgressRelay*>(data);
  if (relay->cancel && relay->cancel->load()) return 1;
  if (overdue(*relay, downNow, upTotal, upNow, StallWatch::Clock::now())) return 1;
  if (!relay->caller) return 0;
  return relay->caller(const_cast<char*>(kUploadTag), downTotal, downNow, upTotal, upNow);
}

struct FormPart {
  const char* name;
  const char* value;  // null: the part is left out
  bool isFile = false;
};

struct EasyRelease {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MimeRelease {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct HeaderListRelease {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool addPart(curl_mime* mime, const FormPart& part) {
  if (!part.value) return true;
  curl_mimepart* field = curl_mime_addpart(mime);
  if (!field || curl_mime_name(field, part.name) != CURLE_OK) return false;
  if (!part.isFile) return curl_mime_data(field, part.value, CURL_ZERO_TERMINATED) == CURLE_OK;
  // curl_mime_filedata also names the part after the file's base name.
  return curl_mime_filedata(field, part.value) == CURLE_OK &&
         curl_mime_type(field, "image/jpeg") == CURLE_OK;
}

// Posts the parts as multipart/form-data to `url` and waits for the whole reply.
int postForm(const QUrl& url, std::initializer_list<FormPart> parts, std::string& reply,
             curl_xferinfo_callback progress = nullptr) {
  static std::mutex oneAtATime;
  const std::lock_guard lock(oneAtATime);
  g_apiReply.clear();
  if (url.isEmpty()) {
    reply = kNoUrlReply;
    return 0;
  }
  initialiseCurlOnce();
  const ShareApiConfig config = shareApiConfig();
  const QByteArray urlText = url.toEncoded();
  const QByteArray caFile = QFile::encodeName(config.caCertificatesFile);
  std::unique_ptr<CURL, EasyRelease> handle(curl_easy_init());
  std::unique_ptr<curl_slist, HeaderListRelease> headers(
      curl_slist_append(nullptr, "Content-Type: multipart/form-data"));
  std::unique_ptr<curl_mime, MimeRelease> mime(handle ? curl_mime_init(handle.get()) : nullptr);
  bool ready = handle && headers && mime;
  for (const FormPart& part : parts) ready = ready && addPart(mime.get(), part);
  if (!ready) {
    reply = kFailedReply;
    return 0;
  }
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
  // The trace would print the request, access token included, to the standard error stream.
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, config.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, apiWriteReply);
  ProgressRelay relay{progress, t_cancelFlag,
                      StallWatch(config.stallBytes, std::chrono::milliseconds(config.stallMs)),
                      std::chrono::milliseconds(config.answerMs)};
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, relayProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &relay);
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
  if (curl_easy_perform(curl) != CURLE_OK) {
    reply = kFailedReply;
    return 0;
  }
  reply = g_apiReply;
  return 1;
}

}  // namespace

void setPostCancelFlag(const std::atomic<bool>* flag) { t_cancelFlag = flag; }

std::size_t apiWriteReply(char* data, std::size_t size, std::size_t count, void* /*user*/) {
  const std::size_t bytes = size * count;
  if (bytes > kMaxApiReplyBytes - g_apiReply.size()) return 0;
  g_apiReply.append(data, bytes);
  return bytes;
}

int apiUploadPhoto(int network, const char* picturePath, const char* accessToken,
                   const char* description, const char* albumId, const char* albumName,
                   const char* albumDescription, const char* title, const char* tags,
                   const char* isPublic, const char* isFamily, const char* isFriend,
                   std::string& reply, curl_xferinfo_callback progress) {
  const QByteArray key = shareApiConfig().applicationKey.toUtf8();
  return postForm(uploadPhotoUrl(network),
                  {{"AuthKey", key.constData()},
                   {"AccessToken", accessToken},
                   {"Description", description},
                   {"Pic", picturePath, true},
                   {"AlbumID", albumId},
                   {"AlbumName", albumName},
                   {"AlbumDes", albumDescription},
                   {"Title", title},
                   {"Tags", tags},
                   {"IsPublic", isPublic},
                   {"IsFamily", isFamily},
                   {"IsFriend", isFriend}},
                  reply, progress);
}

int apiCreateAlbum(int network, const char* accessToken, const char* albumName,
                   const char* albumDescription, std::string& reply) {
  const QByteArray key = shareApiConfig().applicationKey.toUtf8();
  return postForm(createAlbumUrl(network),
                  {{"AuthKey", key.constData()},
                   {"AccessToken", accessToken},
                   {"AlbumName", albumName},
                   {"AlbumDes", albumDescription}},
                  reply);
}

int apiSuggest(const char* content, const char* email, const char* platform, std::string& reply) {
  return postForm(suggestUrl(), {{"content", content}, {"email", email}, {"platform", platform}},
                  reply);
}

}  // namespace tarnwick::share

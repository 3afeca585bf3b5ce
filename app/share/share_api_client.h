#pragma once
// The three blocking form posts of the photo-service web API. They share one reply buffer, so
// posts from several threads run one after the other.
#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "share_api_config.h"

namespace tarnwick::share {

// The reply of the post in progress; cleared at the start of every post.
extern std::string g_apiReply;

// The outputs of a post that produced no reply.
inline constexpr auto kNoUrlReply = "The URL is empty";
inline constexpr auto kFailedReply = "upload failed";

// libcurl's write callback: appends size x count bytes to g_apiReply and takes them all, unless
// the reply would pass the cap (then it takes none, which ends the transfer as failed).
std::size_t apiWriteReply(char* data, std::size_t size, std::size_t count, void* user);

// Each text argument is optional: null leaves its form part out, an empty text sends an empty
// part. Each post returns 1 when the transfer completed (the reply, whatever its HTTP status, is
// then in `reply`) and 0 otherwise, with kNoUrlReply or kFailedReply in `reply`.

// Posts made on the calling thread from now on end as failed transfers once *flag turns true
// (checked at least once a second); null lets them run until they end or stall.
void setPostCancelFlag(const std::atomic<bool>* flag);

// The picture file goes as the part Pic (image/jpeg, named by the file's base name). `progress`
// (optional) is called with the data pointer pointing at the text "upload".
int apiUploadPhoto(int network, const char* picturePath, const char* accessToken,
                   const char* description, const char* albumId, const char* albumName,
                   const char* albumDescription, const char* title, const char* tags,
                   const char* isPublic, const char* isFamily, const char* isFriend,
                   std::string& reply, curl_xferinfo_callback progress);

int apiCreateAlbum(int network, const char* accessToken, const char* albumName,
                   const char* albumDescription, std::string& reply);

int apiSuggest(const char* content, const char* email, const char* platform, std::string& reply);

}  // namespace tarnwick::share

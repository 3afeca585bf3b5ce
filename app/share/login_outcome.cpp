/*
 * Decides in a fixed order what a loaded page means for the login: first the address, then whether
 * the text parses as a JSON object, then `result`, and last `token`. Each step returns as soon as
 * the outcome is settled, so a token is looked at only after a `result` of "1".
 */
#include "login_outcome.h"

#include <cjson/cJSON.h>

#include <memory>

#include "share_api_urls.h"

namespace tarnwick::share {
namespace {

struct JsonRelease {
  void operator()(cJSON* json) const { cJSON_Delete(json); }
};
struct TextRelease {
  void operator()(char* text) const { cJSON_free(text); }
};

}  // namespace

LoginOutcome judgeLoginPage(const QUrl& pageUrl, const QString& pageText) {
  if (!isInternationalServicePage(pageUrl)) return {};
  const QByteArray text = pageText.trimmed().toUtf8();
  // The last argument makes cJSON reject anything after the value: {"result":"1"} x gives a null
  // root, and the login stays pending.
  const std::unique_ptr<cJSON, JsonRelease> root(cJSON_ParseWithOpts(text.constData(), nullptr, 1));
  // cJSON_GetObjectItem matches member names without regard to case.
  const cJSON* result = cJSON_IsObject(root.get()) ? cJSON_GetObjectItem(root.get(), "result") : nullptr;
  if (!result) return {};
  // Only the string counts: {"result":1} holds a number and is refused.
  if (!cJSON_IsString(result) || QByteArray(result->valuestring) != "1")
    return {LoginOutcome::Kind::Refused, {}};
  const cJSON* token = cJSON_GetObjectItem(root.get(), "token");
  if (!token) return {LoginOutcome::Kind::NoToken, {}};
  const std::unique_ptr<char, TextRelease> written(cJSON_PrintUnformatted(token));
  if (!written) return {LoginOutcome::Kind::NoToken, {}};
  return {LoginOutcome::Kind::Token, QString::fromUtf8(written.get())};
}

}  // namespace tarnwick::share

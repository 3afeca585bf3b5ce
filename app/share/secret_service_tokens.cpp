#include "secret_service_tokens.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tarnwick::share::secret_service {
namespace {

const SecretSchema* schema() {
  static const SecretSchema tokens = {
      "com.quillantrex.tarnwick.ShareToken",
      SECRET_SCHEMA_NONE,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &tokens;
}

struct ErrorRelease {
  void operator()(GError* error) const { g_error_free(error); }
};
struct ObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// Without a session bus to talk to, GLib would try to start one; a desktop session always has
// one, named by the environment or at its standard place.
bool sessionBusKnown() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

}  // namespace

bool running() {
  if (!sessionBusKnown()) return false;
  GError* failure = nullptr;
  std::unique_ptr<SecretService, ObjectRelease> service(
      secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &failure));
  std::unique_ptr<GError, ErrorRelease> error(failure);
  if (!service) return false;
  gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service.get()));
  const bool owned = owner != nullptr;
  g_free(owner);
  return owned;
}

Lookup lookup(const std::string& key, std::string& token) {
  GError* failure = nullptr;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &failure, "key", key.c_str(), nullptr);
  std::unique_ptr<GError, ErrorRelease> error(failure);
  if (error) return Lookup::Failed;
  if (!found) return Lookup::Missing;
  token = found;
  secret_password_free(found);
  return Lookup::Found;
}

bool store(const std::string& key, const std::string& token) {
  const std::string label = "Tarnwick sharing token (" + key + ")";
  GError* failure = nullptr;
  const gboolean stored =
      secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), token.c_str(), nullptr,
                                 &failure, "key", key.c_str(), nullptr);
  std::unique_ptr<GError, ErrorRelease> error(failure);
  return stored && !error;
}

}  // namespace tarnwick::share::secret_service

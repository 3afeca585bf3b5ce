/*
 * Stores and reads tokens as libsecret items that share one schema and are told apart by their
 * "key" attribute. Reading all tokens first goes through runningService, which checks for a bus
 * and for an owner of the service's name; single lookups and stores call libsecret directly. The
 * calls are synchronous and block the calling thread. GLib results are held by smart pointers with
 * matching release functions or freed by hand.
 */
#include "secret_service_tokens.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tarnwick::share::secret_service {
namespace {

// The attribute list ends at the entry with a null name. With SECRET_SCHEMA_NONE the schema's name
// takes part in matching, so changing it would hide tokens already stored.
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

struct TableRelease {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ValueRelease {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ServicePtr = std::unique_ptr<SecretService, ObjectRelease>;

// Without a session bus to talk to, GLib would try to start one; a desktop session always has
// one, named by the environment or at its standard place.
bool sessionBusKnown() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Taking an error code keeps exists() from throwing; a path that can't be examined counts as no
  // bus.
  std::error_code ignored;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

// The Secret Service when one owns its name on the session bus; never one the bus would start.
ServicePtr runningService(SecretServiceFlags flags) {
  if (!sessionBusKnown()) return nullptr;
  GError* failure = nullptr;
  ServicePtr service(secret_service_get_sync(flags, nullptr, &failure));
  std::unique_ptr<GError, ErrorRelease> error(failure);
  if (!service) return nullptr;
  // A proxy can be created even when nobody provides the service, so only a non-null name owner
  // proves that it runs.
  gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service.get()));
  const bool owned = owner != nullptr;
  g_free(owner);
  if (!owned) return nullptr;
  return service;
}

}  // namespace

bool reachable() { return sessionBusKnown(); }

// No secret is read here, so no session for transferring secrets is opened.
bool running() { return runningService(SECRET_SERVICE_NONE) != nullptr; }

bool lookupAll(std::map<std::string, std::string>& tokens) {
  const ServicePtr service = runningService(SECRET_SERVICE_OPEN_SESSION);
  if (!service) return false;
  // The empty table sets no condition on "key", leaving the schema alone to select the items.
  std::unique_ptr<GHashTable, TableRelease> any(g_hash_table_new(g_str_hash, g_str_equal));
  GError* failure = nullptr;
  // Without SECRET_SEARCH_ALL only one match would come back; the other flags unlock locked items
  // and load their secrets along with the search.
  GList* items = secret_service_search_sync(
      service.get(), schema(), any.get(),
      SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), nullptr, &failure);
  std::unique_ptr<GError, ErrorRelease> error(failure);
  for (GList* entry = items; entry; entry = entry->next) {
    auto* item = static_cast<SecretItem*>(entry->data);
    std::unique_ptr<GHashTable, TableRelease> attributes(secret_item_get_attributes(item));
    std::unique_ptr<SecretValue, ValueRelease> secret(secret_item_get_secret(item));
    const auto* key = static_cast<const char*>(g_hash_table_lookup(attributes.get(), "key"));
    const char* text = secret ? secret_value_get_text(secret.get()) : nullptr;
    // Items without a key or a readable text secret are skipped, and emplace keeps the value
    // already in the map when a key occurs twice.
    if (key && text) tokens.emplace(key, text);
  }
  g_list_free_full(items, g_object_unref);
  return !error;
}

Lookup lookup(const std::string& key, std::string& token) {
  GError* failure = nullptr;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &failure, "key", key.c_str(), nullptr);
  std::unique_ptr<GError, ErrorRelease> error(failure);
  // A null result means either no match or a failure, so the error has to be checked before
  // Missing is reported.
  if (error) return Lookup::Failed;
  if (!found) return Lookup::Missing;
  token = found;
  secret_password_free(found);
  return Lookup::Found;
}

bool store(const std::string& key, const std::string& token) {
  const std::string label = "Tarnwick sharing token (" + key + ")";
  GError* failure = nullptr;
  // An item with the same key in the collection is updated, not duplicated; the label is only for
  // display.
  const gboolean stored =
      secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), token.c_str(), nullptr,
                                 &failure, "key", key.c_str(), nullptr);
  std::unique_ptr<GError, ErrorRelease> error(failure);
  return stored && !error;
}

}  // namespace tarnwick::share::secret_service

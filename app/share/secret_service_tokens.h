#pragma once
// Access tokens in the desktop's Secret Service (the keyring), through libsecret. Plain standard
// types only: the GLib headers this needs do not mix with Qt's keywords.
#include <map>
#include <string>

namespace tarnwick::share::secret_service {

// True when the environment names a session bus, on which a Secret Service could run: a quick
// look that asks nothing over the bus.
bool reachable();

// True when the user's session bus is up and a Secret Service owns its name on it.
bool running();

enum class Lookup { Found, Missing, Failed };
Lookup lookup(const std::string& key, std::string& token);

// Every token the service holds for the program, by key, in one request; false when no service
// runs or it refused.
bool lookupAll(std::map<std::string, std::string>& tokens);

// False when the service refused or could not be reached.
bool store(const std::string& key, const std::string& token);

}  // namespace tarnwick::share::secret_service

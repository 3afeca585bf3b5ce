#pragma once
// Access tokens in the desktop's Secret Service (the keyring), through libsecret. Plain standard
// types only: the GLib headers this needs do not mix with Qt's keywords.
#include <string>

namespace tarnwick::share::secret_service {

// True when the user's session bus is up and a Secret Service owns its name on it.
bool running();

enum class Lookup { Found, Missing, Failed };
Lookup lookup(const std::string& key, std::string& token);

// False when the service refused or could not be reached.
bool store(const std::string& key, const std::string& token);

}  // namespace tarnwick::share::secret_service

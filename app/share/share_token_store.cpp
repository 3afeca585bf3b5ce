/*
 * Keeps tokens in one of two protected places and still reads a third, the clear settings group.
 * Reading asks the Secret Service, then the token file, then the settings, and the first hit wins.
 * Storing tries the Secret Service and falls back to the file; only after one has taken the token
 * are older copies removed. The vault is chosen anew on each call, so the places can differ
 * between calls.
 */
#include "share_token_store.h"

#include <QFileInfo>
#include <QSettings>
#include <mutex>
#include <optional>

#include "secret_service_tokens.h"
#include "settings_path.h"
#include "token_file.h"

namespace tarnwick::share {
namespace {

const QString kGroup = QStringLiteral("qorzusession");

std::optional<QString> clearSetting(const QString& key) {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(kGroup);
  if (!settings.contains(key)) return std::nullopt;
  return settings.value(key).toString();
}

void removeClearSetting(const QString& key) {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(kGroup);
  if (settings.contains(key)) settings.remove(key);
}

// A lookup that ends in anything but Found falls through to the file, so a token written there
// while no service ran is still read.
std::optional<QString> storedToken(const QString& key) {
  if (tokenVault() == TokenVault::SecretService) {
    std::string token;
    if (secret_service::lookup(key.toStdString(), token) == secret_service::Lookup::Found)
      return QString::fromStdString(token);
  }
  const QMap<QString, QString> file = readTokenFile(tokenFilePath());
  if (const auto found = file.constFind(key); found != file.constEnd()) return *found;
  return clearSetting(key);
}

// Changes of the file run one at a time, from whichever thread stores a token.
std::mutex fileChanges;

TokenStore storeInFile(const QString& key, const QString& token) {
  if (settingsPath.isEmpty()) return TokenStore::Failed;
  // Held from load to write: two threads that both loaded the old file would otherwise each write
  // back their own key and drop the other's.
  const std::lock_guard lock(fileChanges);
  TokenFileContents file = loadTokenFile(tokenFilePath());
  // Written over, a file that cannot be read would lose the tokens it may still hold.
  if (!file.writable()) return TokenStore::FileUnreadable;
  file.setToken(key, token);
  switch (writeTokenFile(tokenFilePath(), file.members)) {
    case TokenFileWrite::Written:
      return TokenStore::Stored;
    case TokenFileWrite::TooLarge:
      return TokenStore::TooLarge;
    case TokenFileWrite::Failed:
      break;
  }
  return TokenStore::Failed;
}

void removeFromFile(const QString& key) {
  const std::lock_guard lock(fileChanges);
  TokenFileContents file = loadTokenFile(tokenFilePath());
  // The file is rewritten only if it was read properly and did hold the key.
  if (file.state == TokenFileContents::State::Read && file.removeToken(key))
    writeTokenFile(tokenFilePath(), file.members);
}

}  // namespace

TokenVault tokenVault() {
  return secret_service::running() ? TokenVault::SecretService : TokenVault::PrivateFile;
}

QString tokenFilePath() {
  if (settingsPath.isEmpty()) return {};
  return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/share-tokens.json");
}

// A token stored as an empty string counts as present here, while shareToken gives the same empty
// text for it as for none.
bool hasShareToken(const QString& key) { return storedToken(key).has_value(); }

QString shareToken(const QString& key) { return storedToken(key).value_or(QString()); }

TokenStore storeShareToken(const QString& key, const QString& token) {
  if (tokenVault() == TokenVault::SecretService &&
      secret_service::store(key.toStdString(), token.toStdString())) {
    // A copy left in the file would come back as the current token whenever the service is not
    // running.
    removeFromFile(key);
  } else if (const TokenStore stored = storeInFile(key, token); stored != TokenStore::Stored) {
    return stored;
  }
  // Reached only once the token is stored, so a failed store leaves the clear copy readable.
  removeClearSetting(key);
  return TokenStore::Stored;
}

QMap<QString, QString> readShareTokens() {
  // Filled from the weakest source to the strongest, each insert replacing the one before:
  // settings, file, Secret Service. This gives the same precedence as storedToken and must change
  // along with it.
  QMap<QString, QString> tokens;
  {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    for (const QString& key : settings.childKeys()) tokens.insert(key, settings.value(key).toString());
  }
  const QMap<QString, QString> file = readTokenFile(tokenFilePath());
  for (auto it = file.cbegin(); it != file.cend(); ++it) tokens.insert(it.key(), it.value());
  std::map<std::string, std::string> kept;
  if (secret_service::lookupAll(kept))
    for (const auto& [key, token] : kept) tokens.insert(QString::fromStdString(key), QString::fromStdString(token));
  return tokens;
}

bool tokensMayTakeTime() { return secret_service::reachable(); }

}  // namespace tarnwick::share

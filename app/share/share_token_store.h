#pragma once
// The user's access tokens of the photo networks, by settings key (flickrToken, facebookToken,
// twitterToken, qzoneToken, sinaToken, renrenToken, qqToken). They are kept protected: in the
// desktop's Secret Service when one runs, otherwise in a file beside the settings file that only
// the user can read. A token an older version left in the clear in the settings file (group
// qorzusession) is read unchanged, and moves into protection when that key is next written.
#include <QMap>
#include <QString>

namespace tarnwick::share {

enum class TokenVault { SecretService, PrivateFile };

// Where tokens go now.
TokenVault tokenVault();

// share-tokens.json in the folder of the settings file.
QString tokenFilePath();

bool hasShareToken(const QString& key);
// Empty when none is stored.
QString shareToken(const QString& key);
enum class TokenStore {
  Stored,
  TooLarge,        // with the file's other tokens, more than the file may hold; nothing was written
  FileUnreadable,  // the file is there but cannot be read (too large, damaged, not the user's own
                   // or refused by the system): it is kept as it is, unwritten
  Failed,          // the file could not be written, or there is no settings folder
};
// Stores the token in the Secret Service, or (when none runs or it refuses) in the file; anything
// but Stored leaves every store as it was.
TokenStore storeShareToken(const QString& key, const QString& token);

// Every stored token by key, each as shareToken gives it, asking each store once. The Secret
// Service may take its time to answer: call these two where waiting holds up no window.
QMap<QString, QString> readShareTokens();

// True when the tokens may lie in a Secret Service, whose answers can take long; false when they
// can only be in the file beside the settings, which reads at once.
bool tokensMayTakeTime();

}  // namespace tarnwick::share

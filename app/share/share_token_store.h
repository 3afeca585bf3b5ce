#pragma once
// The user's access tokens of the photo networks, by settings key (flickrToken, facebookToken,
// twitterToken, qzoneToken, sinaToken, renrenToken, qqToken). They are kept protected: in the
// desktop's Secret Service when one runs, otherwise in a file beside the settings file that only
// the user can read. A token an older version left in the clear in the settings file (group
// qorzusession) is read unchanged, and moves into protection when that key is next written.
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
// False when neither the Secret Service nor the file took it.
bool storeShareToken(const QString& key, const QString& token);

}  // namespace tarnwick::share

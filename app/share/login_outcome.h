#pragma once
// What the web login makes of a page it has finished loading.
#include <QString>
#include <QUrl>

namespace tarnwick::share {

struct LoginOutcome {
  enum class Kind {
    Pending,  // an ordinary page of the login: the user goes on
    Refused,  // the service said no; the login counts as abandoned
    NoToken,  // the service said yes but sent no token
    Token,    // the access token
  };
  Kind kind = Kind::Pending;
  // The token as JSON text: a string keeps its quotes and escapes, a number is its digits. It is
  // stored and sent back in exactly this form.
  QString token;
};

// Only a page of the international service itself, over https, can end the login: its plain
// text is read as a JSON object whose `result` (any letter case) decides and whose `token`
// carries the token. Any other page, text that is no such object, or an object without
// `result`, leaves the login pending.
LoginOutcome judgeLoginPage(const QUrl& pageUrl, const QString& pageText);

}  // namespace tarnwick::share

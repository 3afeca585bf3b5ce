#pragma once
// What the pages without a tab (QQ zone, Sina, RenRen, Tencent) do alike: their description
// shows the grey prompt "share photo" until the first click into it, and where the pages with a
// tab have the window enable or disable its other tabs, they say so by a signal of their own.
#include "share_page.h"

class CUntabbedSharePage : public CSharePage {
  Q_OBJECT

 public:
  // The description, or empty while it still shows the prompt.
  void getUploadParams(QString& description, QString& albumId, QString& albumName, QString& title,
                       QString& tags, QString& isPublic, QString& isFamily, QString& isFriend) const override;

 signals:
  void setOtherTabEnabled(int page, bool enabled);

 protected:
  using CSharePage::CSharePage;

  // After setUpPage: the description takes the prompt's look and text.
  void showPrompt();
  QString prompt() const { return text("share photo"); }
  bool showsPrompt() const;

  void setOtherTabsEnabled(bool enabled) override;
  // A release of the mouse inside the description while it shows the prompt clears it, and is
  // taken.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

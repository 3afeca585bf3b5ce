/*
 * Gives the description a prompt that stands in the field as ordinary text. showPrompt puts it
 * there, showsPrompt recognises it by comparing the whole text, getUploadParams blanks it so that
 * it is not shared, and a click in the field clears it through eventFilter.
 */
#include "untabbed_share_page.h"

#include <QEvent>
#include <QTextEdit>

namespace {

// The description's two looks: a dim grey for the prompt, a lighter one for the user's words.
QString descriptionLook(const char* colour) {
  return QStringLiteral(
             "border:0px;color: %1; font: 13px \"黑体\"; "
             "border-image: url(:/res/tarnwick/Images/ShareView/pic/bigInputBox.png)")
      .arg(QLatin1String(colour));
}

}  // namespace

void CUntabbedSharePage::showPrompt() {
  form().descriptionStr->setStyleSheet(descriptionLook("rgb(110, 110, 110)"));
  form().descriptionStr->setPlainText(prompt());
}

bool CUntabbedSharePage::showsPrompt() const { return form().descriptionStr->toPlainText() == prompt(); }

void CUntabbedSharePage::getUploadParams(QString& description, QString& albumId, QString& albumName,
                                         QString& title, QString& tags, QString& isPublic, QString& isFamily,
                                         QString& isFriend) const {
  CSharePage::getUploadParams(description, albumId, albumName, title, tags, isPublic, isFamily, isFriend);
  if (showsPrompt()) description.clear();
}

void CUntabbedSharePage::setOtherTabsEnabled(bool enabled) { emit setOtherTabEnabled(pageId(), enabled); }

bool CUntabbedSharePage::eventFilter(QObject* watched, QEvent* event) {
  QTextEdit* description = form().descriptionStr;
  // A QTextEdit gets its mouse events on the viewport, so that is the object to compare. Once the
  // prompt is gone clicks pass through, and the user's own words are not cleared.
  if (watched != description->viewport() || event->type() != QEvent::MouseButtonRelease || !showsPrompt())
    return false;
  description->clear();
  description->setStyleSheet(descriptionLook("rgb(180, 180, 180)"));
  return true;
}

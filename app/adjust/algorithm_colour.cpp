// The white balance: the temperature and tint sliders and the red, green and blue balance sliders
// follow each other, a picked pixel or the engine's automatic answer sets them, and every change
// ends with the temperature and tint pair in the engine.
#include "algorithm_widget.h"

#include "engine_requests.h"
#include "main_window.h"
#include "panel_constants.h"
#include "white_balance.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace tarnwick::adjust;

// The order is temperature, tint, red, green, blue: setColorValues reads it back and the history
// entries here are written in it.
QVector<int> CAlgorithmWidget::colourList() const {
  QVector<int> colour;
  for (int position : {EPA_TEMP, EPA_TINT, EPA_R, EPA_G, EPA_B}) colour << sliderOf(position)->value();
  return colour;
}

// The balance link is off while red, green and blue are written, so that these writes do not come
// back as a new temperature and tint.
void CAlgorithmWidget::colorTempTintChange(bool record) {
  const SColourPositions pair{sliderOf(EPA_TEMP)->value(), sliderOf(EPA_TINT)->value()};
  const SBalance balance = balanceOf(pair);
  setBalanceLinked(false);
  sliderOf(EPA_R)->setValue(balance.red);
  sliderOf(EPA_G)->setValue(balance.green);
  sliderOf(EPA_B)->setValue(balance.blue);
  if (record) pushColorHistory({pair.temperature, pair.tint, balance.red, balance.green, balance.blue}, true);
  setBalanceLinked(true);
}

void CAlgorithmWidget::colorRGBChange(bool record) {
  const SBalance balance{sliderOf(EPA_R)->value(), sliderOf(EPA_G)->value(), sliderOf(EPA_B)->value()};
  const SColourPositions pair = positionsOfBalance(balance);
  // The entry is pushed even if the new balance maps to the pair already set, where the call below
  // returns at once. That call gets false so that one change makes one entry.
  if (record) pushColorHistory({pair.temperature, pair.tint, balance.red, balance.green, balance.blue}, true);
  onSetTempAndTint(pair.temperature, pair.tint, false);
}

void CAlgorithmWidget::onSetTempAndTint(int temperature, int tint) { onSetTempAndTint(temperature, tint, true); }

void CAlgorithmWidget::onSetTempAndTint(int temperature, int tint, bool record) {
  QSlider* temp = sliderOf(EPA_TEMP);
  QSlider* tintSlider = sliderOf(EPA_TINT);
  // A pair that already stands sends nothing and records nothing.
  if (temp->value() == temperature && tintSlider->value() == tint) return;
  // From the balance sliders or an edit box the balance already stands; otherwise it follows.
  const QObject* from = sender();
  // sender() is null when no signal led here, and the balance then follows the pair.
  const bool fromBalance = from && (qobject_cast<const QLineEdit*>(from) || from == sliderOf(EPA_R) ||
                                    from == sliderOf(EPA_G) || from == sliderOf(EPA_B));
  setColourSending(false);
  // With the link on, writing the pair would recompute the very balance sliders the change came
  // from.
  if (fromBalance) setTempTintLinked(false);
  temp->setValue(temperature);
  tintSlider->setValue(tint);
  setAlgorithmValues(EPA_TEMP_TINT, {temperature, tint}, kLiveRequest, true);
  if (fromBalance) setTempTintLinked(true);
  setColourSending(true);
  if (!m_modified) {
    m_modified = true;
    m_mainWindow->updateCompareActions(true);
    m_mainWindow->setModified(true);
  }
  // Read after both writes, so the list holds the balance as it now stands beside the pair.
  if (record) pushColorHistory(colourList(), true);
}

void CAlgorithmWidget::setColorValues(QVector<int> colour) {
  if (colour.size() != 5) return;
  setColourSending(false);
  setTempTintLinked(false);
  int i = 0;
  for (int position : {EPA_TEMP, EPA_TINT, EPA_R, EPA_G, EPA_B}) sliderOf(position)->setValue(colour[i++]);
  // The request carries the pair alone; red, green and blue go onto the sliders just as listed,
  // without a conversion or a history entry.
  setAlgorithmValues(EPA_TEMP_TINT, {colour[0], colour[1]}, kLiveRequest, true);
  setTempTintLinked(true);
  setColourSending(true);
}

void CAlgorithmWidget::onSetRGB(QRgb pixel) {
  const SColourPositions pair = positionsOfPick(pixel);
  onSetTempAndTint(pair.temperature, pair.tint, true);
}

void CAlgorithmWidget::onAutoWhiteBalance() {
  setAlgorithmValue(auto1->property("algorithm").toInt(), 0, kAutoWhiteBalanceRequest, false, false);
  if (!m_modified) {
    m_modified = true;
    m_mainWindow->setModified(true);
    m_mainWindow->updateCompareActions(true);
  }
}

#include "thumnail_widget.h"

#include "effect_requests.h"
#include "effect_tab.h"

#include <QSignalBlocker>

namespace {
// Strength in percent and blend value add up to this.
constexpr int kFull = 100;
}  // namespace

CThumnailWidget::CThumnailWidget(QWidget* parent) : QWidget(parent), m_grid(qobject_cast<CEffectTab*>(parent)) {
  setupUi(this);
  // The row's dark ground comes from its style sheet.
  setAttribute(Qt::WA_StyledBackground);
  connect(strenthSlider, &QSlider::valueChanged, this, &CThumnailWidget::onStrenth);
}

void CThumnailWidget::addThumbnail(QWidget* thumbnail) {
  if (leftLayout->count() > 0 && rightLayout->count() > 0) return;
  (leftLayout->count() == 0 ? leftLayout : rightLayout)->addWidget(thumbnail);
}

void CThumnailWidget::setStrengthVisible(bool visible, int blend) {
  strenthWidget->setVisible(visible);
  if (!visible) return;
  {
    const QSignalBlocker quiet(strenthSlider);
    strenthSlider->setValue(kFull - blend);
  }
  strenthLineEdit->setText(tr("%1%").arg(kFull - blend));
  m_blend = blend;
  if (m_grid) m_grid->setStrength(blend);
}

void CThumnailWidget::onStrenth(int strength) {
  m_blend = kFull - strength;
  // A drag sends many values; while the worker renders, each replaces the one waiting before it.
  tarnwick::effects::setEffectValue(tarnwick::effects::kSetBlend, m_blend, tarnwick::effects::kEffectRequest, true);
  strenthLineEdit->setText(tr("%1%").arg(strength));
  if (m_grid) m_grid->setStrength(m_blend);
}

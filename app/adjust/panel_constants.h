#pragma once
// Numbers the adjustment panel's files share: history kinds, request ids and the slider groups.
#include "pipeline_command.h"
#include "slider_table.h"

#include <QObject>
#include <QVariant>

namespace tarnwick::adjust {

// What one history entry records.
enum EHistoryKind {
  kSliderStep = 0,
  kGroupResetStep = 1,
  kCurveStep = 2,
  kRotationStep = 3,
  kColourStep = 4,
  kToneMappingStep = 5,
  kPresetStep = 6,
  kCropStep = 7,
  kEffectStep = 8,
};

// Request ids: a live value (no busy state) and a released one (the window waits for it).
constexpr int kLiveRequest = 1;
constexpr int kReleasedRequest = 3;
// The automatic white balance, answered through the client's progress signal.
constexpr int kAutoWhiteBalanceRequest = 4;

// The slider groups, each with its reset.
enum EGroup { kToneMapping, kAutoEnhancement, kBasic, kToneAdjustment, kColour, kDetail, kVignettes, kNoise };

inline bool isTempOrTint(const SliderRow& row) { return row.position == EPA_TEMP || row.position == EPA_TINT; }

// Widget references travel in dynamic properties as addresses.
inline QVariant address(const QObject* object) { return QVariant::fromValue(quint64(quintptr(object))); }
template <typename T>
T* fromAddress(const QVariant& value) {
  return reinterpret_cast<T*>(quintptr(value.toULongLong()));
}

}  // namespace tarnwick::adjust

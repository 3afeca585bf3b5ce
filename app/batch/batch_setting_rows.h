#pragma once
// The 13 value rows of the batch settings panel as plain data, with the conversions between a
// slider's value and the number its box shows or takes. The panel builds its rows from this table.
#include "slider_table.h"

#include <array>

namespace tarnwick::batch {

// The panel's sections: the three methods' strengths, then the fine tuning and the noise that
// every method shares.
enum class Section { Balancer = 0, Enhancer = 1, Compressor = 2, FineTuning, Noise };

struct SettingRow {
    Section section;
    const char* label;      // object name of the row's caption
    const char* caption;
    const char* slider;     // object name
    int minimum;
    int maximum;
    int pageStep;
    int defaultValue;
    const char* box;        // object name of the number box
    bool showsRange;        // carries showMin/showMax; otherwise the box shows a percentage
    int showMin;
    int showMax;
    adjust::InputPattern pattern;
    int savedPosition;      // its place in the values that Cancel and closing return to
    int pipelineId;         // the id under which the job's description carries it
};

constexpr int kRowCount = 13;
constexpr int kSavedValueCount = 16;

// The rows in the panel's order: balancer, enhancer, compressor, fine tuning, noise.
const std::array<SettingRow, kRowCount>& settingRows();

// The number a box shows for a slider value, truncated toward zero.
int shownNumber(const SettingRow& row, int value);

// Where a typed number moves the slider. With `rewriteWhenUnchanged` set and the slider already
// holding `value`, the box is rewritten from the slider; otherwise the slider takes `value` and the
// box keeps what was typed.
struct TypedTarget {
    int value;
    bool rewriteWhenUnchanged;
};
TypedTarget typedTarget(const SettingRow& row, int typed);

}  // namespace tarnwick::batch

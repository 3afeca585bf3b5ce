#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class QObject;
class QValidator;

// The 28 sliders of the adjustment panel and their edit boxes as plain data, with the conversions
// between a slider value and the number its edit box shows. The panel builds its controls and
// their dynamic properties from this table.
namespace tarnwick::adjust {

// When a slider's value reaches the engine.
enum class Delivery {
    Release,           // on sliderReleased(); dynamic property wait = 1
    Live,              // on every valueChanged(int)
    LiveFirstRelease,  // live, but the first release starts image enhancement; wait = 0
    ColourOnly,        // no id of its own: only the colour conversion reads it
};

// The edit box's accepted input, one regular expression each.
enum class InputPattern { Unsigned100, Signed100, Signed150, Exposure, Radius };

// How an edit box shows its slider's value.
enum class Shown {
    Itself,      // no showMin/showMax: the value itself on a -100..100 slider, else the percentage of the range
    Integer,     // showMin/showMax are ints: mapped linearly, fraction cut off
    Decimal,     // showMin/showMax are doubles: mapped linearly, up to six significant digits
};

struct SliderRow {
    const char* section;     // section caption; "Auto Enhancement" is never shown
    const char* caption;
    const char* picture;     // the row's picture file, nullptr for none
    const char* slider;      // object name
    int algorithm;           // the pipeline id it sends (dynamic property `algorithm`), -1 for none
    int position;            // its index in the adjustment values array
    int minimum;
    int maximum;
    int defaultValue;
    int pageStep;
    int group;               // reset group 0..7
    const char* resetButton;
    Delivery delivery;
    const char* lineEdit;    // the edit box
    bool linksEditBox;       // the slider carries `lineEdit` and fills the box; false for threshold
    Shown shown;
    double showMin;
    double showMax;
    const char* initialText;
    InputPattern pattern;
};

// The table in the panel's order: visible sections first, then the hidden auto-enhancement sliders.
const std::vector<SliderRow>& sliderTable();

// The row of a slider, by its object name; nullptr when there is none.
const SliderRow* findSlider(const QString& objectName);

// The dynamic property `wait`: 1 for release sliders, 0 for the blend slider, none otherwise.
std::optional<int> waitProperty(const SliderRow& slider);

// The dynamic properties `showMin` and `showMax` as int or double variants; invalid when the
// slider has none.
QVariant showMinProperty(const SliderRow& slider);
QVariant showMaxProperty(const SliderRow& slider);

// The text the edit box shows for a slider value.
QString shownText(const SliderRow& slider, int value);

// The slider value for a typed text; none when the text is no number of the box's kind, lies
// outside the shown range (decimal boxes) or converts to a value outside the slider's range.
std::optional<int> valueFromText(const SliderRow& slider, const QString& text);

// The regular expression of an input pattern, and a validator for it owned by parent.
QString inputPatternExpression(InputPattern pattern);
QValidator* makeInputValidator(InputPattern pattern, QObject* parent);

}  // namespace tarnwick::adjust

// The slider table of the adjustment panel: its consistency, the edit boxes' display conversions
// both ways, and the edit boxes' input patterns.
#include "slider_table.h"

#include <QRegularExpressionValidator>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace tarnwick::adjust;

// Gives the tests a row by its slider's name. A name the table lacks throws with that name in the
// message, so a misspelt case fails by itself instead of dereferencing null.
const SliderRow& row(const char* slider)
{
    const SliderRow* found = findSlider(QString::fromLatin1(slider));
    if (!found)
        throw std::runtime_error(std::string("no slider ") + slider);
    return *found;
}

TEST(SliderTable, CoversEveryAdjustmentValueOnce)
{
    const auto& table = sliderTable();
    ASSERT_EQ(table.size(), 28u);
    // Sets drop repeats, so a position or name used twice leaves a set too small. With 28 rows and
    // 28 expected ids, equal sets mean that each id occurs exactly once.
    QSet<int> positions;
    QSet<QString> names;
    for (const SliderRow& s : table) {
        positions << s.position;
        names << s.slider << s.lineEdit;
        // Only the colour-only sliders send no id of their own; every other one sends its position.
        EXPECT_EQ(s.algorithm, s.delivery == Delivery::ColourOnly ? -1 : s.position) << s.slider;
    }
    QSet<int> expected;
    for (int id = 1; id <= 32; ++id) {
        if (id != 6 && id != 17 && id != 23 && id != 24)
            expected << id;
    }
    EXPECT_EQ(positions, expected);
    // 28 sliders and 28 edit boxes: a name shared by two of them would leave fewer than 56.
    EXPECT_EQ(names.size(), 56);
}

TEST(SliderTable, DefaultsSitInRangeAndMatchTheInitialTexts)
{
    for (const SliderRow& s : sliderTable()) {
        EXPECT_LT(s.minimum, s.maximum) << s.slider;
        EXPECT_GE(s.defaultValue, s.minimum) << s.slider;
        EXPECT_LE(s.defaultValue, s.maximum) << s.slider;
        EXPECT_GT(s.pageStep, 0) << s.slider;
        // The box's initial text is the shown form of the default and reads back as it.
        EXPECT_EQ(valueFromText(s, s.initialText), s.defaultValue) << s.slider;
        // This direction leaves out the decimal rows: there the initial text has only to read back
        // as the default, not to match shownText's spelling.
        if (s.shown != Shown::Decimal)
            EXPECT_EQ(shownText(s, s.defaultValue), s.initialText) << s.slider;
        // The initial text passes the box's own validator.
        std::unique_ptr<QValidator> validator(makeInputValidator(s.pattern, nullptr));
        // validate takes the text and the cursor by reference and may change them, so it gets
        // copies.
        QString text = s.initialText;
        int pos = 0;
        EXPECT_EQ(validator->validate(text, pos), QValidator::Acceptable) << s.slider;
    }
    // An unknown name gives null, which row() turns into its exception.
    EXPECT_EQ(findSlider("noSuchSlider"), nullptr);
}

TEST(SliderTable, EachGroupHasOneResetButton)
{
    std::map<int, QString> resetOfGroup;
    for (const SliderRow& s : sliderTable()) {
        // emplace inserts only for a group's first row and otherwise returns the entry already
        // there, so each later row is compared with the first row's button.
        auto [it, fresh] = resetOfGroup.emplace(s.group, s.resetButton);
        EXPECT_EQ(it->second, QString(s.resetButton)) << s.slider;
    }
    EXPECT_EQ(resetOfGroup.size(), 8u);
}

TEST(SliderTable, DynamicPropertyValues)
{
    EXPECT_EQ(waitProperty(row("horizontalSlider")), 1);
    EXPECT_EQ(waitProperty(row("horizontalSlider_28")), 1);
    EXPECT_EQ(waitProperty(row("horizontalSlider_7")), 0);
    // No value at all differs from 0: the optional keeps a slider without the property apart from
    // one whose property is 0.
    EXPECT_EQ(waitProperty(row("brightnessSlider")), std::nullopt);
    EXPECT_EQ(waitProperty(row("redSlider")), std::nullopt);

    const QVariant brightness = showMinProperty(row("brightnessSlider"));
    // The type is checked too, because toInt would also convert a variant of another type: a
    // Double of -150 would pass the next line alone.
    EXPECT_EQ(brightness.type(), QVariant::Int);
    EXPECT_EQ(brightness.toInt(), -150);
    const QVariant exposure = showMaxProperty(row("exposureSlider"));
    EXPECT_EQ(exposure.type(), QVariant::Double);
    EXPECT_EQ(exposure.toDouble(), 4.0);
    EXPECT_FALSE(showMinProperty(row("lensMidpointSlider")).isValid());
}

TEST(SliderTable, SliderValuesAsTheEditBoxShowsThem)
{
    // Boxes with whole numbers cut the fraction off. On tempSlider 45 positions make one shown
    // unit, so 4544 is 44 / 45 above the middle and shows 0, while 4455 shows -1. whiteSlider 64
    // is 64 * 100 / 127 = 50.4, shown as 50, and lensMidpointSlider -1 is 149 / 3 = 49.7, shown as
    // 49. exposureSlider keeps its decimals: 51 / 25 = 2.04.
    const struct {
        const char* slider;
        int value;
        const char* shown;
    } cases[] = {
        {"tempSlider", 0, "-100"},         {"tempSlider", 4500, "0"},       {"tempSlider", 9000, "100"},
        {"tempSlider", 4544, "0"},         {"tempSlider", 4455, "-1"},      {"tintSlider", 550, "0"},
        {"tintSlider", 1100, "100"},       {"whiteSlider", 64, "50"},       {"whiteSlider", 127, "100"},
        {"blackSlider", 1, "0"},           {"lensMidpointSlider", -150, "0"}, {"lensMidpointSlider", 0, "50"},
        {"lensMidpointSlider", 150, "100"}, {"lensMidpointSlider", -1, "49"}, {"exposureSlider", 50, "2"},
        {"exposureSlider", 51, "2.04"},    {"exposureSlider", -100, "-4"},  {"radiusSlider", 150, "1.5"},
        {"radiusSlider", 1000, "10"},      {"brightnessSlider", -37, "-37"}, {"contrastSlider", -5, "-5"},
        {"horizontalSlider", 58, "58"},    {"horizontalSlider_6", 80, "80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownText(row(c.slider), c.value), c.shown) << c.slider << " " << c.value;
}

TEST(SliderTable, TypedTextsAsSliderValues)
{
    // An empty optional means the text is refused: numbers out of range are not clamped. Fractions
    // of a position are dropped toward zero, so -3.9 * 25 = -97.5 gives -97 and 50 * 127 / 100 =
    // 63.5 gives 63. The way back is thus not exact: whiteSlider 64 shows 50, but typing 50 gives
    // 63.
    const struct {
        const char* slider;
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"exposureSlider", "2", 50},        {"exposureSlider", "-3.9", -97},   {"exposureSlider", "4.5", {}},
        {"tempSlider", "0", 4500},          {"tempSlider", "-100", 0},         {"tintSlider", "100", 1100},
        {"tempSlider", "101", {}},          {"whiteSlider", "50", 63},         {"whiteSlider", "100", 127},
        {"radiusSlider", "9.9", 990},       {"radiusSlider", "10", 1000},      {"radiusSlider", "-1", {}},
        {"lensMidpointSlider", "50", 0},    {"lensMidpointSlider", "0", -150}, {"brightnessSlider", "151", {}},
        {"brightnessSlider", "-150", -150}, {"contrastSlider", "-100", -100},  {"contrastSlider", "-", {}},
        {"horizontalSlider_28", "101", {}}, {"horizontalSlider", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueFromText(row(c.slider), c.text), c.value) << c.slider << " '" << c.text << "'";
}

TEST(SliderTable, InputPatternsAcceptAndRefuse)
{
    using V = QValidator::State;
    // Intermediate is a text that more typing can complete. A lone minus is one where negative
    // numbers exist, but Invalid for Unsigned100. A decimal point may follow 3 but not 4, since 4
    // ends the exposure range.
    const struct {
        InputPattern pattern;
        const char* text;
        V state;
    } cases[] = {
        {InputPattern::Exposure, "3.9", V::Acceptable},   {InputPattern::Exposure, "-4", V::Acceptable},
        {InputPattern::Exposure, "4", V::Acceptable},     {InputPattern::Exposure, "4.", V::Invalid},
        {InputPattern::Exposure, "-4.", V::Invalid},      {InputPattern::Exposure, "3.", V::Intermediate},
        {InputPattern::Exposure, "-", V::Intermediate},   {InputPattern::Exposure, "5", V::Invalid},
        {InputPattern::Radius, "10", V::Acceptable},      {InputPattern::Radius, "9.9", V::Acceptable},
        {InputPattern::Radius, "10.", V::Invalid},        {InputPattern::Radius, "-1", V::Invalid},
        {InputPattern::Unsigned100, "100", V::Acceptable}, {InputPattern::Unsigned100, "-", V::Invalid},
        {InputPattern::Unsigned100, "101", V::Invalid},   {InputPattern::Unsigned100, "0", V::Acceptable},
        {InputPattern::Signed100, "-100", V::Acceptable}, {InputPattern::Signed100, "-101", V::Invalid},
        {InputPattern::Signed100, "-10", V::Acceptable},  {InputPattern::Signed100, "-", V::Intermediate},
        {InputPattern::Signed150, "150", V::Acceptable},  {InputPattern::Signed150, "-149", V::Acceptable},
        {InputPattern::Signed150, "151", V::Invalid},     {InputPattern::Signed150, "-160", V::Invalid},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QValidator> validator(makeInputValidator(c.pattern, nullptr));
        QString text = c.text;
        int pos = text.size();
        EXPECT_EQ(validator->validate(text, pos), c.state) << c.text << " pattern " << int(c.pattern);
    }
}

}  // namespace

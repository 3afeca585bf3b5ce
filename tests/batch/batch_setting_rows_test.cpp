// The batch settings panel's value rows: the numbers its boxes show and take, and what they accept.
#include "batch_setting_rows.h"

#include "pipeline_command.h"

#include <QValidator>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>

namespace {

using tarnwick::batch::settingRows;
using tarnwick::batch::SettingRow;

// Finds a row by its pipeline id. An unknown id throws, which fails the running test instead of
// comparing against a wrong row. The reference points into the settingRows() table, so it is only
// good while that table lives.
const SettingRow& row(int pipelineId)
{
    for (const SettingRow& r : settingRows())
        if (r.pipelineId == pipelineId)
            return r;
    throw std::logic_error("no such row");
}

TEST(BatchSettingRows, BoxesShowTheirSlidersOnTheUsersScale)
{
    // Fractions are cut towards zero. Temperature has 45 slider units per shown step around 4500,
    // so 4456 gives -44/45 and shows 0, while 4455 shows -1. The white point scales 0..127 to
    // 0..100: 63 gives 49.6 and shows 49.
    const struct {
        int id;
        int value;
        int shown;
    } cases[] = {
        {EPA_TEMP, 4455, -1},  {EPA_TEMP, 4456, 0},    {EPA_TEMP, 4500, 0},         {EPA_TEMP, 4544, 0},
        {EPA_TEMP, 4545, 1},   {EPA_TEMP, 0, -100},    {EPA_TEMP, 9000, 100},       {EPA_TINT, 0, -100},
        {EPA_TINT, 1100, 100}, {EPA_TINT, 544, -1},    {EPA_WHITE_POINT, 127, 100}, {EPA_WHITE_POINT, 64, 50},
        {EPA_WHITE_POINT, 63, 49}, {EPA_BLACK_POINT, 1, 0}, {EPA_BRIGHTNESS, -150, -150},
        {EPA_CONTRAST, -37, -37},  {EPA_LTB_STRENGTH, 58, 58}, {EPA_NOISE_STRENGTH, 100, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnwick::batch::shownNumber(row(c.id), c.value), c.shown) << c.id << " at " << c.value;
}

TEST(BatchSettingRows, TypedNumbersMoveTheSlider)
{
    // The way back from box to slider: temperature 37 gives 4500 + 37 * 45 = 6165. White point 50
    // gives 63.5, cut to 63, which the test above shows as 49, so a typed number need not survive
    // the round trip.
    const struct {
        int id;
        int typed;
        int value;
        bool rewriteWhenUnchanged;
    } cases[] = {
        {EPA_TEMP, 37, 6165, false},   {EPA_TEMP, -100, 0, false},      {EPA_TEMP, 0, 4500, false},
        {EPA_TINT, -100, 0, false},     {EPA_TINT, 100, 1100, false},    {EPA_WHITE_POINT, 50, 63, true},
        {EPA_WHITE_POINT, 100, 127, true}, {EPA_BRIGHTNESS, -150, -150, false}, {EPA_CONTRAST, 0, 0, false},
        {EPA_LTE_FILL_LIGHT, 33, 33, true},
        // Numbers beyond the shown range are held to the slider's ends.
        {EPA_BRIGHTNESS, 999, 150, true}, {EPA_NOISE_STRENGTH, 140, 100, true},
    };
    for (const auto& c : cases) {
        const tarnwick::batch::TypedTarget target = tarnwick::batch::typedTarget(row(c.id), c.typed);
        EXPECT_EQ(target.value, c.value) << c.id << " typed " << c.typed;
        EXPECT_EQ(target.rewriteWhenUnchanged, c.rewriteWhenUnchanged) << c.id << " typed " << c.typed;
    }
}

TEST(BatchSettingRows, EveryRowHasItsOwnSavedPlaceAndId)
{
    std::set<int> places, ids;
    for (const SettingRow& r : settingRows()) {
        // insert().second is false for a value already in the set, so a duplicate fails at the row
        // that repeats it.
        EXPECT_TRUE(places.insert(r.savedPosition).second) << r.slider;
        EXPECT_TRUE(ids.insert(r.pipelineId).second) << r.slider;
        EXPECT_LT(r.savedPosition, tarnwick::batch::kSavedValueCount);
        // The comparison relies on the order of the Section enumerators: rows up to Compressor
        // show their default unchanged, rows of later sections must show 0.
        EXPECT_EQ(tarnwick::batch::shownNumber(r, r.defaultValue), r.section <= tarnwick::batch::Section::Compressor
                                                                       ? r.defaultValue
                                                                       : 0)
            << r.slider;
    }
    // Pins the exact positions, gaps included: 5, 6 and 11 belong to no row.
    EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3, 4, 7, 8, 9, 10, 12, 13, 14, 15}));
}

// Whole numbers without leading zeros; the signed boxes take minus zero. A lone minus sign or an
// empty box may stand while typing but is no number.
TEST(BatchSettingRows, BoxesAcceptOnlyNumbersOfTheirRange)
{
    using State = QValidator::State;
    constexpr State A = QValidator::Acceptable, I = QValidator::Intermediate, X = QValidator::Invalid;
    // Invalid refuses the keystroke, Intermediate lets typing go on. So "07" is refused outright,
    // while "-" may stand in the signed boxes only.
    const struct {
        const char* text;
        State unsigned100;
        State signed100;
        State signed150;
    } cases[] = {
        {"-0", X, A, A},   {"0", A, A, A},   {"100", A, A, A},  {"101", X, X, A}, {"150", X, X, A},
        {"151", X, X, X},  {"-100", X, A, A}, {"-150", X, X, A}, {"0 5", X, X, X}, {"-", X, I, I},
        {"", I, I, I},     {"07", X, X, X},   {"5a", X, X, X},
    };
    const auto validate = [&](tarnwick::adjust::InputPattern pattern, const char* text) {
        // With a null parent no QObject owns the validator, so the unique_ptr alone deletes it.
        const std::unique_ptr<QValidator> validator(tarnwick::adjust::makeInputValidator(pattern, nullptr));
        // validate() takes both arguments by non-const reference, hence the named variables.
        QString input = QString::fromLatin1(text);
        int position = 0;
        return validator->validate(input, position);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(validate(row(EPA_NOISE_STRENGTH).pattern, c.text), c.unsigned100);
        EXPECT_EQ(validate(row(EPA_TINT).pattern, c.text), c.signed100);
        EXPECT_EQ(validate(row(EPA_BRIGHTNESS).pattern, c.text), c.signed150);
    }
}

}  // namespace

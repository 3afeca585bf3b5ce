/*
 * Builds the list that ties picture paths to a size and the code that paints them, once, on the
 * first request. build() puts the pictures into a PictureList area by area, lets the batch, crop,
 * effect, file chooser and share code add theirs, and moves the finished rows out. A path is taken
 * the first time it is added and later additions of it are ignored, so the order of the blocks
 * decides which artwork wins. The paths must match letter for letter what the rest of the program
 * asks for, which is why pictures with irregular names are added singly and not through states().
 * No picture is painted here; the rows only carry the code for it.
 */
#include "picture_table.h"

#include "batch_art.h"
#include "crop_art.h"
#include "effect_art.h"
#include "file_chooser_art.h"
#include "panel_art.h"
#include "picture_list.h"
#include "share_art.h"

namespace tarnwick {
namespace {

using G = Glyph;
using S = State;

// Fixes glyph and caption and returns a function that still needs the state, which is the form
// states() calls once for each file it adds. A single picture is made by calling it directly, as
// in tool(...)(S::Disabled). Only the pointer to the caption is kept, so the text must outlive the
// returned function; string literals do.
auto tool(G g, const char* caption)
{
    return [=](S s) { return art::toolButton(g, QString::fromUtf8(caption), s); };
}

// The same arrangement as tool, for the wider buttons of the bottom bar.
auto bar(G g, const char* caption)
{
    return [=](S s) { return art::barButton(g, QString::fromUtf8(caption), s); };
}

// primary is true for Yes, OK and Update and false for the other captions in this file, so a
// dialog's confirming button can be told from the rest.
auto word(const char* w, bool primary)
{
    return [=](S s) { return art::textButton(QString::fromUtf8(w), primary, s); };
}

// A new picture is one line below: `add` with its path, size and artwork, or `states` for the
// pictures of a button's states.
std::vector<Picture> build()
{
    PictureList t;
    // Ids 12 and 19 name the same file, so the row of 19 adds nothing and the picture comes from
    // 12.
    for (const MessageRow& m : messages())
        t.add(m.picture, m.size, art::message(m));
    // The save question is not part of messages(), so the loop above does not reach it.
    t.add(savePromptMessage().picture, savePromptMessage().size, art::message(savePromptMessage()));

    // Message box, save prompt and the dialogs that share their buttons.
    t.add("WarningDlg/background.png", {354, 147}, art::dialogFace())
        .states("WarningDlg/btnYes", {67, 23}, word("Yes", true), false)
        .states("WarningDlg/btnNo", {67, 23}, word("No", false), false)
        .states("WarningDlg/btnOk", {67, 23}, word("OK", true), false)
        .states("WarningDlg/btnCacel", {67, 23}, word("Cancel", false), false);

    // Create-HDR exposure chooser and merge-options dialog.
    t.add("MergeHDRWidget/BG.png", {555, 298}, art::mergeChooserFace())
        .add("Alignment/Alignment_bk.png", {555, 298}, art::mergeChooserFace())
        .states("MergeHDRWidget/ok", {67, 23}, word("OK", true))
        .states("MergeHDRWidget/cancel", {67, 23}, word("Cancel", false))
        .states("MergeHDRWidget/browse", {76, 29}, word("Browse...", false))
        .states("MergeHDRWidget/add", {76, 29}, word("Add", false))
        .states("MergeHDRWidget/remove", {76, 29}, word("Remove", false))
        .add("Alignment/ClearAll_default.png", {76, 28}, word("Clear all", false)(S::Normal))
        .add("Alignment/ClearAll_pressed.png", {76, 28}, word("Clear all", false)(S::Pressed))
        .add("Alignment/ClearAll_disabled.png", {76, 28}, word("Clear all", false)(S::Disabled))
        .add("MergeHDRWidget/checkBox.png", {18, 18}, art::optionBox(false, S::Normal))
        .add("MergeHDRWidget/checkBox_unchecked_default.png", {18, 18}, art::optionBox(false, S::Normal))
        .add("MergeHDRWidget/checkBox_unchecked_hover.png", {18, 18}, art::optionBox(false, S::Hover))
        .add("MergeHDRWidget/checked.png", {18, 18}, art::optionBox(true, S::Normal))
        .add("MergeHDRWidget/checkBox_default.png", {18, 18}, art::optionBox(true, S::Normal))
        .add("MergeHDRWidget/checkBox_hover.png", {18, 18}, art::optionBox(true, S::Hover))
        .add("Alignment/checked.png", {18, 18}, art::optionBox(true, S::Pressed))
        .add("Alignment/checkBox_pressed.png", {18, 18}, art::optionBox(true, S::Pressed))
        .add("Alignment/align_background.png", {279, 173}, art::mergeOptionsFace());
    // Files are numbered from 1 and frames from 0: 01.png holds frame 0 and 08.png frame 7. The
    // leading zero is part of the text, so the pattern suits numbers up to 9 only.
    for (int i = 0; i < 8; ++i)
        t.add(QStringLiteral("MergeHDRWidget/Rings/0%1.png").arg(i + 1), {22, 22}, art::waitFrame(i));
    // The first text is the start of the file name, the second the caption drawn in the picture.
    const std::pair<const char*, const char*> options[] = {{"Alignment", "Align images"}, {"Ghost", "Remove ghosts"}};
    // Two options, off and on, at rest and under the pointer make eight pictures, such as
    // Alignment/AlignmentOn_hover.png. Pressed and disabled looks are not made for these rows.
    for (const auto& [stem, caption] : options)
        for (const bool on : {false, true})
            for (const S state : {S::Normal, S::Hover})
                t.add(QStringLiteral("Alignment/%1%2_%3.png")
                          .arg(stem, on ? "On" : "Off", state == S::Hover ? "hover" : "default"),
                      {140, 18}, art::optionRow(on, QString::fromUtf8(caption), state));
    // The resting pictures here carry no "_default" in their names, so states() cannot produce
    // them and they are added one at a time. This OK button has neither a hover nor a disabled
    // picture.
    t.add("ToolBar/ok.png", {99, 28}, word("OK", true)(S::Normal))
        .add("ToolBar/ok_pressed.png", {99, 28}, word("OK", true)(S::Pressed))
        .add("ToolBar/Cancel.png", {99, 28}, word("Cancel", false)(S::Normal))
        .add("ToolBar/Cancel_pressed.png", {99, 28}, word("Cancel", false)(S::Pressed))
        .add("ToolBar/Cancel_disabled.png", {99, 28}, word("Cancel", false)(S::Disabled));

    // Menu icons.
    const std::pair<const char*, G> menu[] = {
        {"merge", G::Merge},   {"openfile", G::OpenFile}, {"save", G::Save},
        {"saveas", G::SaveAs}, {"Exit", G::Exit},         {"crop", G::Crop},
        {"rotateclockwise", G::RotateCw}, {"rotatecounterclockwise", G::RotateCcw},
        {"fit", G::Fit},       {"originol", G::OneToOne}, {"undo", G::Undo},
        {"redo", G::Redo},     {"batch", G::Batch},       {"update", G::Update},
        {"help", G::Help},     {"about", G::About},
    };
    // A menu icon has a single look, so one file per entry is enough. The first text of an entry
    // is the file name, capitals included, and the caption of the menu plays no part in it.
    for (const auto& [name, glyph] : menu)
        t.add(QStringLiteral("MenuBar/%1.png").arg(name), {16, 16}, art::menuIcon(glyph));
    t.add("MenuBar/background.png", {32, 27}, art::barTile(false));

    // Left tool bar.
    t.add("LeftToolBar/leftbar_bg.png", {80, 560}, art::leftBar())
        .add("LeftToolBar/background.png", {80, 32}, art::leftBar())
        .states("LeftToolBar/hdrmerge", {45, 46}, tool(G::Merge, "HDR"))
        .states("LeftToolBar/openfile", {45, 46}, tool(G::OpenFile, "Open"))
        .states("LeftToolBar/batch", {45, 46}, tool(G::Batch, "Batch"))
        .states("LeftToolBar/export", {45, 46}, tool(G::Export, "Save"))
        .states("LeftToolBar/saveAs", {45, 46}, tool(G::SaveAs, "Save as"))
        .states("LeftToolBar/share", {45, 46}, tool(G::Share, "Share"))
        .states("LeftToolBar/help", {45, 46}, tool(G::Help, "Help"))
        .states("Settings/settings", {46, 47}, tool(G::Settings, "Settings"), false)
        .add("Settings/setttings_disabled.png", {46, 47}, tool(G::Settings, "Settings")(S::Disabled));

    // Bottom bar.
    t.add("StatusBar/background.png.png", {32, 37}, art::barTile(true))
        .states("StatusBar/effect", {72, 29}, bar(G::Effect, "Effects"))
        .states("StatusBar/cut", {72, 29}, bar(G::Crop, "Crop"))
        .states("StatusBar/CounterClockwise", {84, 29}, bar(G::RotateCcw, "Left"))
        .states("StatusBar/Rotate", {84, 29}, bar(G::RotateCw, "Right"))
        .states("StatusBar/fix", {84, 29}, bar(G::Fit, "Fit"))
        .states("StatusBar/1-1", {84, 29}, bar(G::OneToOne, "Actual"))
        .states("StatusBar/compare", {85, 29}, bar(G::Compare, "Compare"))
        .states("StatusBar/undo", {76, 29}, bar(G::Undo, "Undo"))
        .states("StatusBar/redo", {76, 29}, bar(G::Redo, "Redo"))
        .add("StatusBar/Zoom/zoom_down.png", {36, 29}, art::iconButton(G::ZoomOut, S::Normal))
        .add("StatusBar/Zoom/zoom_down_disabled.png", {36, 29}, art::iconButton(G::ZoomOut, S::Disabled))
        .add("StatusBar/Zoom/zoom_up.png", {36, 29}, art::iconButton(G::ZoomIn, S::Normal))
        .add("StatusBar/Zoom/zoom_up_disabled.png", {36, 29}, art::iconButton(G::ZoomIn, S::Disabled))
        .states("StatusBar/Zoom/slider", {12, 15}, art::sliderHandle, false)
        .add("StatusBar/Zoom/slider_back.png", {121, 15}, art::sliderGroove(true))
        .add("StatusBar/drag_window.png", {17, 18}, art::sizeGrip())
        .add("Algorightm/handle_disbled.png", {12, 15}, art::sliderHandle(S::Disabled))
        .add("Algorightm/sliderback_disabled.png", {121, 15}, art::sliderGroove(false))
        .add("Algorightm/scrollBarHandle.png", {14, 48}, art::scrollHandle())
        .add("Algorightm/mousePickerPen.png", {21, 21}, art::pickerCursor())
        .add("Algorightm/curve.png", {192, 192}, art::curveField());

    // Adjustment panel: its frame, rows and scroll bar.
    const QString panel = QStringLiteral("Algorightm/");
    // The disabled handle and groove of this folder are added with the bottom bar above, because
    // their names do not follow the pattern used here. Handle and groove are painted by the same
    // code and at the same sizes as those of the zoom slider, so a change to that artwork shows in
    // both places. The scroll bar's handle is passed to states() without a wrapper, since
    // scrollBarHandle already takes just a state.
    t.add(panel + "handle_default.png", {12, 15}, art::sliderHandle(S::Normal))
        .add(panel + "handle_hover.png", {12, 15}, art::sliderHandle(S::Hover))
        .add(panel + "handle_pressed.png", {12, 15}, art::sliderHandle(S::Pressed))
        .add(panel + "sliderback.png", {121, 15}, art::sliderGroove(true))
        .add(panel + "editback.png", {41, 17}, art::editField())
        .add(panel + "background.png", {32, 32}, art::panelBackground())
        .add(panel + "ScrollBar/background.png", {18, 32}, art::scrollTrack())
        .states(panel + "ScrollBar/handle", {14, 48}, art::scrollBarHandle, false)
        .add(panel + "ScrollBar/arrow_up.png", {18, 20}, art::scrollArrow(true))
        .add(panel + "ScrollBar/arrow_down.png", {18, 20}, art::scrollArrow(false));

    // Section titles: closed at rest and under the pointer, open when checked.
    const struct {
        // The start of the section's file names, below the panel's folder.
        const char* stem;
        // The name drawn into the band.
        const char* caption;
        // The ending of the open picture's name, which is "checked" for some sections and
        // "pressed" for others.
        const char* open;
    } titles[] = {
        {"toneMapping", "Tone Mapping", "checked"},       {"basicAdjustment", "Basic Adjustment", "checked"},
        {"Tone-Adjustment", "Tone Adjustment", "pressed"}, {"colorAdjustment", "Color Adjustment", "checked"},
        {"smoothness", "Smoothness", "pressed"},           {"chromatic-aberration", "Chromatic Aberration", "pressed"},
        {"lens-adjustment", "Lens Adjustment", "pressed"}, {"noiseReduction", "Noise Reduction", "checked"},
    };
    for (const auto& title : titles) {
        const QString stem = panel + title.stem, caption = QString::fromUtf8(title.caption);
        // Three pictures per section; "smoothness" gives smoothness_default.png,
        // smoothness_hover.png and smoothness_pressed.png. The open one is painted with the Normal
        // state, as being open is a separate argument of sectionTitle, and there is no hover
        // picture for an open section.
        t.add(stem + "_default.png", {251, 42}, art::sectionTitle(caption, false, S::Normal))
            .add(stem + "_hover.png", {251, 42}, art::sectionTitle(caption, false, S::Hover))
            .add(stem + "_" + title.open + ".png", {251, 42}, art::sectionTitle(caption, true, S::Normal));
    }

    // Tone-mapping choices, numbered as the form numbers them.
    const std::pair<int, art::ToneChoice> choices[] = {
        {1, art::ToneChoice::Compressor}, {2, art::ToneChoice::Balancer},
        {3, art::ToneChoice::Enhancer},   {4, art::ToneChoice::None},
    };
    // The number belongs to the file name and is not the enum's value: Balancer comes first in the
    // enum but is number 2 here. Reordering the enum therefore changes no file, while changing a
    // number swaps the pictures.
    for (const auto& [number, choice] : choices) {
        const QString stem = panel + QStringLiteral("radiobutton%1_").arg(number);
        // toneChoice takes Pressed to mean checked, so "checked" is painted with that state. The
        // endings differ from those of states(), which is why the three are written out.
        t.add(stem + "unchecked.png", {57, 58}, art::toneChoice(choice, S::Normal))
            .add(stem + "hover.png", {57, 58}, art::toneChoice(choice, S::Hover))
            .add(stem + "checked.png", {57, 58}, art::toneChoice(choice, S::Pressed));
    }

    // White balance: the colour picker and the automatic button.
    t.add(panel + "mousePicker.png", {27, 27}, art::pickerButton(S::Normal))
        .add(panel + "mousePicker_hover.png", {27, 27}, art::pickerButton(S::Hover))
        .add(panel + "mousePicker_pressed.png", {27, 27}, art::pickerButton(S::Pressed))
        .add(panel + "mousePickerDisabled.png", {27, 27}, art::pickerButton(S::Disabled))
        .add(panel + "auto_default.png", {46, 19}, word("Auto", false)(S::Normal))
        .add(panel + "auto_hover.png", {46, 19}, word("Auto", false)(S::Hover))
        .add(panel + "auto_pressed.png", {46, 19}, word("Auto", false)(S::Pressed));

    // The icons in front of the sliders.
    using R = art::RowIcon;
    // Each value of RowIcon has one entry here. A new icon needs its value in the enum, a case in
    // rowIcon and a line in this list; without the case its picture would stay blank.
    const std::pair<const char*, R> rowIcons[] = {
        {"strength", R::Strength},     {"localLighting", R::LocalLighting}, {"brightness", R::Brightness},
        {"contrast", R::Contrast},     {"saturation", R::Saturation},       {"exposure", R::Exposure},
        {"shadows", R::Shadows},       {"highlights", R::Highlights},       {"whitePoint", R::WhitePoint},
        {"blackPoint", R::BlackPoint}, {"temperature", R::Temperature},     {"tint", R::Tint},
        {"red", R::Red},               {"green", R::Green},                 {"blue", R::Blue},
        {"amount", R::Amount},         {"radius", R::Radius},               {"red-cyan", R::RedCyan},
        {"blue-yellow", R::BlueYellow}, {"midpoint", R::Midpoint},          {"noise", R::Noise},
    };
    // The size has to stay 15 x 15, because rowIcon places many of its shapes by fixed coordinates
    // for that size.
    for (const auto& [name, icon] : rowIcons)
        t.add(panel + name + ".png", {15, 15}, art::rowIcon(icon));

    // The panel's presets section.
    const QString presets = QStringLiteral("ParameterSetting/");
    const QString presetsCaption = QStringLiteral("Presets");
    // The presets title uses the same band and the same 251 x 42 as the sections above, so it
    // lines up with them, but its files lie in another folder and it is therefore not part of that
    // list.
    t.add(presets + "parameterSettingLog_default.png", {251, 42}, art::sectionTitle(presetsCaption, false, S::Normal))
        .add(presets + "parameterSettingLog_hover.png", {251, 42}, art::sectionTitle(presetsCaption, false, S::Hover))
        .add(presets + "parameterSettingLog_checked.png", {251, 42}, art::sectionTitle(presetsCaption, true, S::Normal))
        .add(presets + "down_combox.png", {208, 27}, art::presetField(true))
        .add(presets + "down_combox_disabled.png", {208, 27}, art::presetField(false))
        .add(presets + "down_arrow.png", {28, 27}, art::presetArrow(true))
        .add(presets + "down_arrow_disabled.png", {28, 27}, art::presetArrow(false));
    // The pressed pictures are spelled with a capital letter.
    const struct {
        // The start of the default, hover and disabled file names.
        const char* stem;
        // The whole name of the pressed picture without its ending; it cannot be formed from the
        // stem because its capitals differ, and resource paths are case-sensitive.
        const char* pressed;
        // The word drawn on the button.
        const char* caption;
        // The width in pixels. It varies because "Remove all" needs more room than the two shorter
        // words; the height is 23 for all three.
        int width;
    } presetButtons[] = {
        {"save", "Save_pressed", "Save", 57},
        {"remove", "Remove_pressed", "Remove", 57},
        {"removeAll", "RemoveAll_pressed", "Remove all", 75},
    };
    for (const auto& b : presetButtons) {
        const QString stem = presets + b.stem;
        // One function serves all four pictures of a button, so they differ in nothing but the
        // state.
        const auto face = word(b.caption, false);
        // For "removeAll" this gives removeAll_default.png, removeAll_hover.png,
        // RemoveAll_pressed.png and removeAll_disabled.png, each 75 x 23.
        t.add(stem + "_default.png", {b.width, 23}, face(S::Normal))
            .add(stem + "_hover.png", {b.width, 23}, face(S::Hover))
            .add(presets + b.pressed + ".png", {b.width, 23}, face(S::Pressed))
            .add(stem + "_disabled.png", {b.width, 23}, face(S::Disabled));
    }

    // Image view: empty look, wait animation and progress panels.
    t.add("Other/ShowLeft.png", {227, 552}, art::emptyView())
        .add("Other/progressBackground.png", {202, 46}, art::progressPanel())
        .add("Other/progressBackground2.png", {304, 56}, art::progressPanel());
    // The same eight frames as the rings of the exposure chooser, painted at 34 x 34 instead of 22
    // x 22 and named 1.png to 8.png without a leading zero.
    for (int i = 0; i < 8; ++i)
        t.add(QStringLiteral("Other/%1.png").arg(i + 1), {34, 34}, art::waitFrame(i));

    // About box and the program's icon.
    t.add("Other/about.png", {320, 280}, art::aboutFace())
        .add("Other/logo.ico", {64, 64}, art::programIcon());

    // Preferences dialog.
    t.add("Settings/background.png", {520, 295}, art::settingsFace())
        .add("Settings/comboBoxBackground.png", {343, 23}, art::comboField())
        .states("Settings/select", {25, 23}, art::comboArrow, false);

    // New-version dialog.
    t.add("Update/background2.png", {440, 370}, art::updateFace())
        .add("Update/default.png", {438, 127}, art::updateBanner())
        .add("Update/cancel_default.png", {38, 23}, art::closeButton(S::Normal))
        .add("Update/cancel_hover.png", {38, 23}, art::closeButton(S::Hover))
        .add("Update/cancel_checked.png", {38, 23}, art::closeButton(S::Pressed))
        .add("Update/uncheck.png", {19, 17}, art::checkBox(false))
        .add("Update/check.png", {19, 17}, art::checkBox(true))
        .states("Update/update", {86, 24}, word("Update", true), false)
        .states("Update/later", {86, 24}, word("Later", false), false);

    // These are handed the list filled so far, so a path already added above keeps its artwork
    // even if one of them names it again.
    addBatchPictures(t);
    addCropPictures(t);
    addEffectPictures(t);
    // The elements of a braced list are constant, so each vector is copied into a variable of its
    // own. That copy may be changed, which is what lets the paint functions be moved out of it
    // below. Taking the vectors by constant reference would not compile with the inner loop.
    for (std::vector<Picture> pictures : {fileChooserPictures(), sharePictures()})
        for (Picture& p : pictures)
            t.add(p.path, p.size, std::move(p.paint));
    // rows() moves the pictures out and leaves the list without them, so this has to be the last
    // use of t.
    return t.rows();
}

}  // namespace

// The reference stays valid until the program ends, and the rows keep the order in which they were
// added.
const std::vector<Picture>& pictureTable()
{
    // A static inside a function is built when the function is first called, and the language
    // makes other threads wait until it is done. Building this late also means that the constants
    // of other source files, such as colours and messages, are ready by then, provided the first
    // call comes after main has started.
    static const std::vector<Picture> table = build();
    return table;
}

}  // namespace tarnwick

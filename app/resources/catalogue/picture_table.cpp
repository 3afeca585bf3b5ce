#include "picture_table.h"

#include <QSet>

namespace tarnwick {
namespace {

using G = Glyph;
using S = State;

class Table {
public:
    Table& add(const QString& path, QSize size, Paint paint)
    {
        if (!m_seen.contains(path)) {
            m_seen.insert(path);
            m_rows.push_back({path, size, std::move(paint)});
        }
        return *this;
    }

    // A button's pictures: stem + "_default", "_hover", "_pressed" (and "_disabled" when asked).
    template <typename Art>
    Table& states(const QString& stem, QSize size, Art art, bool withDisabled = true)
    {
        add(stem + "_default.png", size, art(S::Normal));
        add(stem + "_hover.png", size, art(S::Hover));
        add(stem + "_pressed.png", size, art(S::Pressed));
        if (withDisabled)
            add(stem + "_disabled.png", size, art(S::Disabled));
        return *this;
    }

    std::vector<Picture> rows() { return std::move(m_rows); }

private:
    QSet<QString> m_seen;
    std::vector<Picture> m_rows;
};

auto tool(G g, const char* caption)
{
    return [=](S s) { return art::toolButton(g, QString::fromUtf8(caption), s); };
}

auto bar(G g, const char* caption)
{
    return [=](S s) { return art::barButton(g, QString::fromUtf8(caption), s); };
}

auto word(const char* w, bool primary)
{
    return [=](S s) { return art::textButton(QString::fromUtf8(w), primary, s); };
}

// A new picture is one line below: `add` with its path, size and artwork, or `states` for the
// pictures of a button's states.
std::vector<Picture> build()
{
    Table t;
    for (const MessageRow& m : messages())
        t.add(m.picture, m.size, art::message(m));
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
    for (int i = 0; i < 8; ++i)
        t.add(QStringLiteral("MergeHDRWidget/Rings/0%1.png").arg(i + 1), {22, 22}, art::waitFrame(i));
    const std::pair<const char*, const char*> options[] = {{"Alignment", "Align images"}, {"Ghost", "Remove ghosts"}};
    for (const auto& [stem, caption] : options)
        for (const bool on : {false, true})
            for (const S state : {S::Normal, S::Hover})
                t.add(QStringLiteral("Alignment/%1%2_%3.png")
                          .arg(stem, on ? "On" : "Off", state == S::Hover ? "hover" : "default"),
                      {140, 18}, art::optionRow(on, QString::fromUtf8(caption), state));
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

    // Image view: empty look, wait animation and progress panels.
    t.add("Other/ShowLeft.png", {227, 552}, art::emptyView())
        .add("Other/progressBackground.png", {202, 46}, art::progressPanel())
        .add("Other/progressBackground2.png", {304, 56}, art::progressPanel());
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
    return t.rows();
}

}  // namespace

const std::vector<Picture>& pictureTable()
{
    static const std::vector<Picture> table = build();
    return table;
}

}  // namespace tarnwick

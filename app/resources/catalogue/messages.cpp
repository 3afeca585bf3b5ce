/*
 * Keeps the fixed texts of the message box, each with its picture path, size, buttons and icon,
 * and a save question held apart from them. Callers get the rows as a span, one row as a pointer
 * looked up by id, or the save question as a reference. All three refer to constants that live as
 * long as the program, so nothing is copied or freed. The picture table paints one picture from
 * each row, so a row settles both the file a path names and what is drawn in it. Paths here are
 * relative, and imagePath turns one into a resource path.
 */
#include "messages.h"

#include <algorithm>
#include <array>

namespace tarnwick {
namespace {

// The size used by nearly all rows. A row's size is also the size its picture is painted at, so a
// longer sentence has to fit into the same 354 x 114 area.
constexpr QSize kMessage{354, 114};
// A low strip for the rows with ids 5 and 6. Id 14 uses neither constant and gives its own 254 x
// 127.
constexpr QSize kLine{310, 37};

using B = MessageButtons;
using I = MessageIcon;

// The file names were chosen long ago and are kept because callers and style sheets use them, also
// where a name would suit another id's sentence (emptylog.png and emptysetting.png).
// Ids 1 to 33 are the box's long-standing messages; the program's own additions start at 40.
const std::array<MessageRow, 37> kMessages{{
    {1, "WarningDlg/warning_savesuccess.png", kMessage, B::Ok, I::Tick, "The image has been saved successfully!"},
    {2, "WarningDlg/warning_savefail.png", kMessage, B::Ok, I::Warning, "Image save failed!"},
    {3, "WarningDlg/warning_processed.png", kMessage, B::Ok, I::Warning, "Image is being processed, please wait..."},
    {4, "WarningDlg/warning_unload.png", kMessage, B::Ok, I::Warning, "Image cannot be loaded!"},
    {5, "WarningDlg/warning_shutwait.png", kLine, B::Ok, I::None, "Shutting down, please wait..."},
    {6, "WarningDlg/warning_tokenexpired.png", kLine, B::Ok, I::Warning, "The token is expired!"},
    {7, "WarningDlg/warning_unmerge.png", kMessage, B::Ok, I::Warning,
     "The source images resolution and format must be the same for each photo in the set."},
    {8, "WarningDlg/warning_batchcomplete.png", kMessage, B::Ok, I::Tick, "Batch processing is completed!"},
    {9, "WarningDlg/warning_overwrite.png", kMessage, B::YesNo, I::Warning,
     "A file with the same name already exists. Do you wish to overwrite it?"},
    {10, "WarningDlg/warning_exitbatch.png", kMessage, B::YesNo, I::Warning, "Do you want to exit Batch Processing?"},
    {11, "WarningDlg/warning_batchnosuitable.png", kMessage, B::Ok, I::Warning,
     "Error!  Please check that the format, resolution and quantity per set are consistent."},
    {12, "WarningDlg/warning_batchchooseformat.png", kMessage, B::Ok, I::Warning,
     "Please specify a format to save your image!"},
    {13, "WarningDlg/warning_batchillegality.png", kMessage, B::Ok, I::Warning,
     "Batch processing has been terminated due to unexpected errors!"},
    {14, "WarningDlg/warning_batchcancelled.png", {254, 127}, B::None, I::Stop, "The task has been cancelled!"},
    {15, "WarningDlg/warning_stopbach.png", kMessage, B::Ok, I::Warning, "Batch stopped by user."},
    {16, "WarningDlg/batchimagesnomatch.png", kMessage, B::Ok, I::Warning,
     "The requested number of images could not be located."},
    {17, "WarningDlg/batchinputinvalid.png", kMessage, B::Ok, I::Warning, "Input path does not exist!"},
    {18, "WarningDlg/batchoutputinvalid.png", kMessage, B::Ok, I::Warning, "Output path does not exist!"},
    {19, "WarningDlg/warning_batchchooseformat.png", kMessage, B::Ok, I::Warning,
     "Please specify a format to save your image!"},
    {20, "WarningDlg/batchsamepath.png", kMessage, B::Ok, I::Warning,
     "The output folder and the input folder cannot be the same!"},
    {21, "WarningDlg/warning_noupdate.png", kMessage, B::Ok, I::Warning, "Your software is up-to-date."},
    {22, "ParameterSetting/emptyname.png", kMessage, B::Ok, I::Warning, "Please enter a name."},
    {23, "ParameterSetting/savesuccessful.png", kMessage, B::Ok, I::Tick, "Saved successfully!"},
    {24, "ParameterSetting/savefalse.png", kMessage, B::Ok, I::Cross, "Failed to save!"},
    {25, "ParameterSetting/invalidname.png", kMessage, B::Ok, I::Warning, "Invalid name!"},
    {26, "ParameterSetting/deletesuccessful.png", kMessage, B::Ok, I::Tick,
     "The current parameter setting has been removed!"},
    {27, "ParameterSetting/isdeletesetting.png", kMessage, B::YesNo, I::Warning,
     "Do you want to remove the current settings?"},
    {28, "ParameterSetting/isdeleteall.png", kMessage, B::YesNo, I::Warning,
     "Do you want to remove all the parameter settings?"},
    {29, "ParameterSetting/deleteallsuccessful.png", kMessage, B::Ok, I::Tick,
     "All parameter settings have been removed!"},
    {30, "ParameterSetting/deletefalse.png", kMessage, B::Ok, I::Cross, "Failed to remove current parameter setting!"},
    {31, "ParameterSetting/isoverwrite.png", kMessage, B::YesNo, I::Warning, "The name already exists! Overwrite?"},
    {32, "ParameterSetting/emptylog.png", kMessage, B::Ok, I::Warning,
     "The parameter settings have already been removed!"},
    {33, "ParameterSetting/emptysetting.png", kMessage, B::Ok, I::Warning, "The current log is already empty!"},
    {40, "WarningDlg/warning_separator.png", kMessage, B::Ok, I::Warning,
     "File names with a semicolon cannot be opened. Please rename the file."},
    {41, "ParameterSetting/unreadablesetting.png", kMessage, B::Ok, I::Cross,
     "The preset cannot be read. The presets file may have changed or be damaged."},
    {42, "WarningDlg/warning_effectfail.png", kMessage, B::Ok, I::Cross,
     "The effect could not be shown on this picture."},
    {43, "WarningDlg/warning_effectlate.png", kMessage, B::Ok, I::Warning,
     "The effect preview did not arrive in time. Please try again."},
}};

// Id 0 does not occur in the table, so findMessage(0) gives null and this row is reached through
// savePromptMessage alone. For the same reason the picture table has to add its picture in a step
// of its own.
const MessageRow kSavePrompt{0, "WarningDlg/warning_save.png", kMessage, B::None, I::Warning,
                              "Do you want to save the image?"};

}  // namespace

// The array's length is written out as 37, which is ids 1 to 33 plus 40 to 43, and must grow with
// each new row. A row too many does not compile, while a length too large would add blank rows
// with id 0 and null texts to this span. Ids 12 and 19 share one picture path, and the picture
// list keeps the first, so size, icon and sentence of the two must stay alike.
std::span<const MessageRow> messages() { return kMessages; }

// An id is not an index: after 33 the ids jump to 40, so id 40 sits at index 33 and ids 34 to 39
// give null. Callers must test the result before using it.
const MessageRow* findMessage(int id)
{
    // A plain search from the front, which needs no order among the rows. Should an id occur
    // twice, the earlier row wins.
    const auto found = std::find_if(kMessages.begin(), kMessages.end(), [id](const MessageRow& m) { return m.id == id; });
    // The end is tested first because it must not be dereferenced; otherwise &* turns the iterator
    // into a plain pointer into the table.
    return found == kMessages.end() ? nullptr : &*found;
}

const MessageRow& savePromptMessage() { return kSavePrompt; }

// Joins the two parts without checking them, so the relative path must not start with a slash.
// "WarningDlg/warning_save.png" becomes ":/res/tarnwick/Images/WarningDlg/warning_save.png", where
// the leading colon makes Qt look in the resources built into the program.
QString imagePath(const QString& relative) { return QStringLiteral(":/res/tarnwick/Images/") + relative; }

}  // namespace tarnwick

#pragma once
// The named presets file: one XML document with the root "Tarnwick", its container
// "AlgParamValue" and one "Vexl-<name>" element per preset, holding 29 adjustment values and the
// tone curve. Every operation opens and reads the whole file and (when it changes something)
// rewrites it; a rewrite replaces the old file only once the new text is completely on disk, so a
// full disk leaves the old file as it was, and a file with several hard links stays one file. The
// text is parsed only when it differs from the one last read or written, so filling the list,
// reading a preset and the checks before a change cost one parse per change of the file. Used on
// the GUI thread only.
#include "algorithm_values.h"
#include "curve_widget.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace tarnwick::adjust {

struct SPreset {
  Zal::AlgorithmValues values{};  // ids the file does not store stay 0
  QVector<QPoint> curve;           // control points, then the curve editor's size
};

class CPresetFile {
 public:
  enum class Outcome {
    Done,         // written (added, removed or emptied)
    InvalidName,  // the name breaks the name rule; the file was not opened
    CannotOpen,   // missing or unreadable file
    Unreadable,   // not XML, no "Tarnwick" root with an "AlgParamValue" container, or holding
                  // what the program does not write (see isPresetMarkup) or more than the limits
    NoPresets,    // removal from an empty container
    NotFound,     // removal of a name the file does not hold
    WriteFailed,  // the new text could not be written; the old file is intact
    TooLarge,     // the change would take the file past its limits; nothing was written
  };

  // Limits that real presets keep with room to spare; a file beyond them is Unreadable and kept,
  // and a change that would make one is not written.
  // Bytes: the most presets at about two kilobytes each.
  static constexpr qint64 kMaxFileBytes = qint64(8) << 20;
  // A few thousand presets in one file.
  static constexpr int kMaxPresets = 3000;
  // The longest curve the panel's editor makes, with the entry of its size.
  static constexpr int kMaxCurvePoints = CCurveWidget::kMaxControlPoints + 1;
  // How many texts have been parsed so far in this process.
  static int parseCount();

  explicit CPresetFile(QString path) : m_path(std::move(path)) {}
  // Copies the presets file shipped with the program to the user's path (its folder made as
  // needed) when the user has none yet; false when the user has none afterwards.
  static bool seed(const QString& shippedPath, const QString& userPath);
  const QString& path() const { return m_path; }

  // 1 to 51 ASCII letters, digits or underscores.
  static bool isValidName(const QString& name);

  // The names of the presets in file order; none when the file cannot be read.
  QStringList names() const;
  // The same, with whether the file could be read (Done, CannotOpen or Unreadable).
  Outcome readNames(QStringList& names) const;
  // The first preset of that name; none when the file or the preset cannot be read.
  std::optional<SPreset> read(const QString& name) const;
  // Appends a preset. With replace, the first preset of the same name leaves the file in the same
  // write, so a failed write never loses it. A preset beyond the limits, or one more than the file
  // may hold, is TooLarge.
  Outcome add(const QString& name, const SPreset& preset, bool replace = false) const;
  Outcome remove(const QString& name) const;
  // Empties the container; whatever else the file holds stays.
  Outcome removeAll() const;

 private:
  QString m_path;
};

}  // namespace tarnwick::adjust

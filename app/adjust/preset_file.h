#pragma once
// The named presets file: one XML document with the root "Tarnwick", its container
// "AlgParamValue" and one "Vexl-<name>" element per preset, holding 29 adjustment values and the
// tone curve. Every operation opens, parses and (when it changes something) rewrites the whole
// file; a rewrite replaces the old file only once the new text is completely on disk, so a full
// disk leaves the old file as it was, and a file with several hard links stays one file.
#include "algorithm_values.h"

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
    Unreadable,   // not XML, or no "Tarnwick" root with an "AlgParamValue" container
    NoPresets,    // removal from an empty container
    NotFound,     // removal of a name the file does not hold
    WriteFailed,  // the new text could not be written; the old file is intact
  };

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
  // write, so a failed write never loses it.
  Outcome add(const QString& name, const SPreset& preset, bool replace = false) const;
  Outcome remove(const QString& name) const;
  // Empties the container; whatever else the file holds stays.
  Outcome removeAll() const;

 private:
  QString m_path;
};

}  // namespace tarnwick::adjust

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
    Unreadable,   // not XML, no "Tarnwick" root with an "AlgParamValue" container, or beyond the
                  // limits
    NoPresets,    // removal from an empty container
    NotFound,     // removal of a name the file does not hold
    WriteFailed,  // the new text could not be written; the old file is intact
    TooLarge,     // the change would take the file past its limits; nothing was written
  };

  // Limits that real presets files keep with room to spare, and that bound what parsing and
  // writing a file cost; a file beyond them is Unreadable and kept, and a change that would make
  // one is not written (see isPresetMarkup).
  // Bytes: the most presets at about two kilobytes each.
  static constexpr qint64 kMaxFileBytes = qint64(8) << 20;
  // A few thousand presets in one file.
  static constexpr int kMaxPresets = 3000;
  // The parser's nodes (elements, attributes, texts, CDATA sections, comments and instructions):
  // the most presets a file holds as the program writes them with a curve of six entries (84 nodes
  // each), and room to spare. The parser keeps about 220 bytes for a node, and a few more for each
  // character of its name or text, so a file at the size cap costs it below about 100 MB.
  static constexpr int kMaxNodes = 1 << 18;
  // An attribute costs the parser about what two elements do, and counts so.
  static constexpr int kAttributeNodes = 2;
  // Attributes on one element: far more than any writer puts there, and few enough that a parser
  // comparing each attribute of a tag with all earlier ones stays quick.
  static constexpr int kMaxAttributes = 256;
  // Elements nested in each other: writing a document back recurses once for each.
  static constexpr int kMaxDepth = 256;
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
  // The first preset of that name (any name the file holds, also one outside the name rule); none
  // when the file or the preset cannot be read.
  std::optional<SPreset> read(const QString& name) const;
  // Appends a preset. With replace, the first preset of the same name leaves the file in the same
  // write, so a failed write never loses it. One more than the file may hold, or a change that
  // takes the file beyond the limits, is TooLarge.
  Outcome add(const QString& name, const SPreset& preset, bool replace = false) const;
  Outcome remove(const QString& name) const;
  // Empties the container, of comments and other elements too; whatever else the file holds stays.
  Outcome removeAll() const;

 private:
  QString m_path;
};

}  // namespace tarnwick::adjust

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
  // The memory, in bytes, the parser may keep for a file, weighed before the parse: every element,
  // text, CDATA section, comment and instruction costs it kNodeBytes, every attribute
  // kAttributeBytes, and every byte of the name, text or value they hold kCharacterBytes more (every
  // UTF-16 unit of them in a file the parser reads in another encoding than UTF-8).
  // Measured on the parser: a node takes 208 to 224 bytes, an attribute 470 to 670 (an element's
  // first brings the table of its attributes); each name, text or value is kept in UTF-16 in a
  // buffer grown by doubling, which holds up to about twice its characters: up to 4 bytes a
  // character and a few dozen more, which kNodeBytes covers.
  //
  // The program's own writing is lighter: a preset with the shortest name and values and no curve
  // weighs 17,224 for its 1,360 bytes of the file (12.7 a byte), a curve entry at most 572 for its
  // 47 (12.2), the declaration, root and container 988 for 101; longer names, more digits, a curve
  // element with entries and entries numbered past 9 add at most 4 for each byte they add. So 3,000
  // presets and curve entries for the rest of 8 MiB weigh at most 104.1 MB, within the budget's
  // 104.9, and every file the program writes within the size cap reads. A crafted file at the
  // budget makes the parser keep at most the budget.
  static constexpr qint64 kMaxParsedBytes = qint64(100) << 20;
  static constexpr int kNodeBytes = 256;
  static constexpr int kAttributeBytes = 704;
  static constexpr int kCharacterBytes = 4;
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

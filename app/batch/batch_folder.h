#pragma once
// What a batch job reads of its input folder, the same for the batch dialog's check before a job
// and for the worker that runs it: the pictures the job's mode takes, the sets of bracketed
// exposures they form and the names of the sets' results.
#include <QList>
#include <QStringList>

namespace Zal {

// The name patterns of the pictures a job of `mode` takes (3: groups of exposures; 0, 1 and 2:
// camera-raw, 8-bit and HDR files by themselves); no pattern for any other mode.
const QStringList& batchPatterns(int mode);

// The message box of a folder or file name holding ';', the separator of a set's files.
inline constexpr int kSeparatorMessage = 40;

// A picture of the input folder.
struct SBatchFile {
  // The name as far as it can be shown: bytes that are no text in the system's encoding show as
  // replacement characters.
  QString name;
  // Whether the name is text in the system's encoding, so that the file can be opened by it.
  bool nameIsText = true;
};

// The folder's files that match the patterns: no folders, no hidden or system files, sorted by
// name without regard to case. A file whose name is no text in the system's encoding keeps its
// place, so that the sets after it are the ones the folder holds.
QList<SBatchFile> listBatchFolder(const QString& folder, const QStringList& patterns);

// Why a job cannot hand the engine the file `path` (as the listing gives it), naming it; empty
// when it can. The engine takes a set's files as one ';'-separated list.
QString unopenableFile(const SBatchFile& file, const QString& path);

// Where each set of `perSet` exposures starts in `files`: a set is a run of that many files whose
// suffixes agree without regard to case; where one differs, the next run starts one file later.
// Files left over at the end form no set, and so does everything when perSet is below 1.
QList<int> setStarts(const QList<SBatchFile>& files, int perSet);

// The base name of a set's results: the complete base name of its first file, "And", the number of
// the other exposures and "More".
QString setResultName(const QString& firstName, int perSet);

// The base names of one job's results, in order, so that no result of the job takes the place of
// another: for the sets whose first files are `firstFiles`, or for the single pass's files `names`
// (their complete base names and "_Vexl"). A name an earlier result of the job has already (compared
// without regard to case, as some file systems do) gets "_2", "_3", ... after it.
QStringList setResultNames(const QStringList& firstFiles, int perSet);
QStringList singleResultNames(const QStringList& names);

}  // namespace Zal

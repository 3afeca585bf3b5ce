#pragma once
// The progress of a batch job as its worker reports it after every item: comma-separated decimal
// integers, "index,count,paused,stopping,done" for groups and "index,count,paused,stopping" for
// single files.
#include <QString>

#include <optional>

namespace Zal {

struct SBatchProgress {
  int index = 0;          // of the item just handled, from 0
  int count = 0;          // items found
  bool paused = false;
  bool stopping = false;  // the last message of a stopped job
  int done = -1;          // groups whose saves were carried out; -1 in the single-file form

  friend bool operator==(const SBatchProgress&, const SBatchProgress&) = default;
};

QString formatBatchProgress(const SBatchProgress& progress);

// The message's fields; absent unless it holds four or five integers.
std::optional<SBatchProgress> parseBatchProgress(const QString& message);

}  // namespace Zal

#pragma once
// The engine client's entities and the import and save workers, set up on the installed projects
// the way the program's workers set them up, for tests of the objects that read and write files.
#include "engine_test_support.h"

#include <QString>

namespace zal_testing {

// The client's instance ("client.cfg"), whose entities the workers share.
class Client {
 public:
  Client() : base_(installedInstance("client.cfg")) {}
  Zal::CImageEntity& entity(const char* name) const;

 private:
  InstalledInstance base_;
};

struct ImportOutcome {
  int code = 0;
  QString message;
  int sourceWidth = 0;
  int sourceHeight = 0;
};

// An import worker ("import.cfg"): the main import into the client's source and merge-result
// entities, or, with a target size, the icon import into `iconEntity`.
class ImportWorker {
 public:
  // Main import.
  ImportWorker(const Client& client, const QString& paths);
  // Icon import.
  ImportWorker(const Client& client, const QString& path, const char* iconEntity, int width, int height);

  ImportOutcome run();
  Zal::CImageImporter& importer() const { return *importer_; }
  Zal::CBase& base() const { return *base_; }
  const LogCollector& log() const { return log_; }

 private:
  explicit ImportWorker(bool icon);

  InstalledInstance base_;
  LogCollector log_;
  Zal::CImageImporter* importer_ = nullptr;
};

struct ToneMappingRequest {
  int type = 1;
  int values[5] = {58, 45, 42, 0, 58};  // balancer strength and lighting, enhancer strength and fill, compressor
  bool alignment = false;
  bool antiGhost = false;
  QString sources;  // ';'-joined
};

// A tone-mapping worker ("tmo.cfg") on the client's source, merge result and LDR cache.
class ToneMappingWorker {
 public:
  ToneMappingWorker(const Client& client, const ToneMappingRequest& request);
  // Merges and tone-maps: the merge object's code and text.
  std::pair<int, QString> run();
  const LogCollector& log() const { return log_; }

 private:
  InstalledInstance base_;
  LogCollector log_;
};

struct SaveRequest {
  QString path;
  QString sources;  // ';'-joined
  int colorSpace = 0;
  int quality = 2;
  bool tiff16 = false;
};

// A save worker ("save.cfg") on the client's source and merge result.
class SaveWorker {
 public:
  SaveWorker(const Client& client, const SaveRequest& request);
  // The merge step, then the render-and-save step: 0 or the first failure's code, with its text.
  std::pair<int, QString> run();
  Zal::CAlgorithmSave& save() const;
  Zal::CBase& base() const { return *base_; }
  const LogCollector& log() const { return log_; }

 private:
  InstalledInstance base_;
  LogCollector log_;
};

}  // namespace zal_testing

#pragma once
// The interactive edit pipeline: a queued worker that applies the adjustment commands to the
// tone-mapped picture and renders what the image view shows. The engine client keeps two, the
// full-size one and a small one that feeds the adjustment panel.
#include "algorithm_values.h"
#include "queued_worker.h"

#include <array>
#include <optional>

namespace Zal {

class CPostProcessThread final : public CQueuedWorker {
  Q_OBJECT

 public:
  CPostProcessThread(bool small, QObject* parent = nullptr);
  ~CPostProcessThread() override;

  // Set-up on the GUI thread before start: the worker renders from `ldrCache` into `result`.
  bool setPostProcessInfo(CImageEntity* ldrCache, CImageEntity* result);

  // The cropped picture, which the effect preview worker renders from. Looked up at set-up, so
  // that the GUI thread never waits for the command under way to get it.
  CImageEntity* getCutResultImageEntity() const { return cutResult_; }

  // Direct operations, on the GUI thread; each waits for the command under way, because it touches
  // the engine objects that commands use.
  // The size of the full, unreduced picture, against which the smoothing radius is measured.
  void setOrgSize(int width, int height);
  // Stores every adjustment value of a parameter set without running anything.
  void applyParameterSet(const AlgorithmValues& values, const QVector<QPoint>& curve);

 protected:
  void executeCommand(const SPipelineCommand& command) override;
  void resetWorkerState() override;

 private:
  // Whether a command's finished goes out.
  enum class EReply {
    Answer,
    SilentWhenCoalesced,  // nothing changed or nothing to tell: answered only when a caller waits for it
    Silent,               // the command itself says no answer, or answers through log
  };
  struct SAnswer {
    int code = 0;
    QString message;
    EReply reply = EReply::Answer;
  };

  SAnswer setPipeline(const SPipelineCommand& command);

  // The adjustment commands.
  SAnswer changeValue(const SPipelineCommand& command);
  SAnswer blend(const SPipelineParam& param);
  SAnswer noiseStrength(const SPipelineParam& param);
  SAnswer enable(const SPipelineParam& param);
  SAnswer applyEffect(const SPipelineParam& param);
  // What the image view asks for.
  SAnswer preview(const SPipelineParam& param);
  SAnswer crop(const SPipelineParam& param);
  SAnswer fullImage();
  SAnswer reportWhiteBalance();

  // Executes `start` and what follows it in the graph; the answer carries the code and text of
  // `reporter`, or those of the run when the reporter has no failure to tell but the run failed.
  static SAnswer run(CBaseObject& start, CBaseObject& reporter);
  // The refusal of a command that lacks an object of the project.
  SAnswer missing(const QString& name);
  // The refusal of a command whose list is shorter than what it reads; null when it is long enough.
  static std::optional<SAnswer> shortList(int pid, const char* list, int size, int needed);
  // Reports a stage of the command under way, as the engine's own stage messages are.
  void reportStage(int stage, const QString& text = QString());

  // The objects table: the engine object of each EPipelineId, null where there is none. The
  // rotation has no command of its own and sits in the otherwise unused entry 33.
  static constexpr int kRotationEntry = 33;
  struct STableEntry {
    int id;
    QString name;
    CBaseObject* (CPostProcessThread::*find)(const QString& name) const;  // the object as its class, or null
  };
  static const QVector<STableEntry>& objectsTable();
  void fillObjectsTable();
  template <class T>
  CBaseObject* find(const QString& name) const {
    return findObject<T>(name);
  }
  template <class T = CBaseObject>
  T* entry(int id) const {
    return static_cast<T*>(objects_[id]);
  }
  static QString entryName(int id);

  // `change` on `object` between setEnabled(false) and setEnabled(true).
  template <class T, class Change>
  static void changeBracketed(T& object, Change change) {
    object.setEnabled(false);
    change(object);
    object.setEnabled(true);
  }
  // The same on the object of a table entry, as class T; a missing one is only logged.
  template <class T, class Change>
  void changeEntry(int id, Change change) {
    if (auto* object = entry<T>(id))
      changeBracketed(*object, change);
    else
      reportMissing(entryName(id));
  }

  const bool small_;
  CROIMaker* mainRegion_ = nullptr;
  CImageEntity* cutResult_ = nullptr;
  std::array<CBaseObject*, 42> objects_{};
};

}  // namespace Zal

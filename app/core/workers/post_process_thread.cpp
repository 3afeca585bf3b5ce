/*
 * Turns posted commands into changes of the engine's algorithm objects and renders the affected
 * part of the graph. executeCommand hands a command to setPipeline, whose handlers look objects up
 * in a table filled at set-up, store the values and, where a new picture is needed, execute the
 * graph from a start object. The handlers return an answer with a reply kind, from which
 * executeCommand decides whether finished goes out. Set-up has to come before any command, since
 * the table is empty without it, and releasing the engine empties it again.
 */
#include "post_process_thread.h"

#include "post_process_names.h"
#include "value_command.h"

namespace Zal {

using namespace post_process;

CPostProcessThread::CPostProcessThread(bool small, QObject* parent)
    : CQueuedWorker(workerProfile(EWorkerKind::PostProcess), parent), small_(small) {}

CPostProcessThread::~CPostProcessThread() { tearDown(); }

bool CPostProcessThread::setPostProcessInfo(CImageEntity* ldrCache, CImageEntity* result) {
  setUpEngine({ldrCache, result});
  mainRegion_ = findObject<CROIMaker>(kMainRegion);
  cutResult_ = findObject<CImageEntity>(kCutResult);
  if (auto* cutRegion = findObject<CROIMaker>(kCutRegion))
    changeBracketed(*cutRegion, [](CROIMaker& maker) { maker.needSetRoI(false); });
  else
    reportMissing(kCutRegion);
  // Only the small worker changes the main region here; the other one leaves it as the project has
  // it.
  if (!mainRegion_)
    reportMissing(kMainRegion);
  else if (small_)
    changeBracketed(*mainRegion_, [](CROIMaker& maker) { maker.needSetRoI(false); });
  // Comes after setUpEngine, because the entries are looked up by name in the loaded project.
  fillObjectsTable();
  return true;
}

// Runs while the project is still open, so the cut result can still be used; the other pointers
// are only dropped, as closing the project would leave them dangling.
void CPostProcessThread::resetWorkerState() {
  CQueuedWorker::resetWorkerState();
  objects_.fill(nullptr);
  mainRegion_ = nullptr;
  // The shared entities of the profile are released by the frame; the cut result is the worker's own.
  if (cutResult_) {
    cutResult_->setShareImageEntity(nullptr);
    cutResult_->clearImages();
  }
  cutResult_ = nullptr;
}

// Maps ids to object names and typed lookups. Several ids may name one object, such as temperature
// and tint, so changing one id's object or enable state affects the others too.
const QVector<CPostProcessThread::STableEntry>& CPostProcessThread::objectsTable() {
  using T = CPostProcessThread;
  // Built once for all workers, which works because it holds names and member pointers but no
  // engine objects.
  static const QVector<STableEntry> table = {
      {EPA_BLEND, "AlgorithmImage_Blend#0", &T::find<CAlgorithmImageBlend>},
      {EPA_BRIGHTNESS, "AlgorithmGlobal_Brightness#0", &T::find<CAlgorithmGlobalBrightness>},
      {EPA_CONTRAST, "AlgorithmGlobal_Contrast#0", &T::find<CAlgorithmGlobalContrast>},
      {EPA_SATURATION, "AlgorithmGlobal_Saturation#0", &T::find<CAlgorithmGlobalSaturation>},
      {EPA_EXPOSURE, "AlgorithmGlobal_Exposure#0", &T::find<CAlgorithmExposure>},
      {EPA_SHADOWS, "AlgorithmGlobal_LightDark#0", &T::find<CAlgorithmLightDark>},
      {EPA_HIGHLIGHTS, "AlgorithmGlobal_LightDark#0", &T::find<CAlgorithmLightDark>},
      {EPA_WHITE_POINT, "AlgorithmGlobal_WhiteBlackPoint#0", &T::find<CAlgorithmWhiteBlackPoint>},
      {EPA_BLACK_POINT, "AlgorithmGlobal_WhiteBlackPoint#0", &T::find<CAlgorithmWhiteBlackPoint>},
      {EPA_CURVE, "AlgorithmGlobal_Curve#0", &T::find<CAlgorithmCurve>},
      {EPA_TEMP, "AlgorithmColor#0", &T::find<CAlgorithmColor>},
      {EPA_TINT, "AlgorithmColor#0", &T::find<CAlgorithmColor>},
      {EPA_TEMP_TINT, "AlgorithmColor#0", &T::find<CAlgorithmColor>},
      {EPA_AUTO_WHITE_BALANCE, "AlgorithmAuto_WhiteBalance#0", &T::find<CAlgorithmAutoWhiteBalance>},
      {EPA_SMOOTHSHARP_AMOUNT, "Algorithm_SmoonthSharp#0", &T::find<CAlgorithmSmoothAndSharp>},
      {EPA_SMOOTHSHARP_RADIUS, "Algorithm_SmoonthSharp#0", &T::find<CAlgorithmSmoothAndSharp>},
      {EPA_SMOOTHSHARP_THRESHOLD, "Algorithm_SmoonthSharp#0", &T::find<CAlgorithmSmoothAndSharp>},
      {EPA_ABERRATION_RED, "Algorithm_Aberration#0", &T::find<CAlgorithmAberration>},
      {EPA_ABERRATION_BLUE, "Algorithm_Aberration#0", &T::find<CAlgorithmAberration>},
      {EPA_LENS_AMOUNT, "Algorithm_LensCorrection#0", &T::find<CAlgorithmLensCorrection>},
      {EPA_LENS_MIDPOINT, "Algorithm_LensCorrection#0", &T::find<CAlgorithmLensCorrection>},
      {EPA_NOISE_STRENGTH, "Algorithm_Noise#0", &T::find<CAlgorithmNoise>},
      {kRotationEntry, "Rotate#0", &T::find<CRotate>},
      {EPA_PIPELINE_BEGIN, "AlgorithmGlobalBegin#0", &T::find<CBaseObject>},
      {EPA_EFFECT, "AlgorithmGlobal_Effect#0", &T::find<CAlgorithmGlobalEffect>},
  };
  return table;
}

void CPostProcessThread::fillObjectsTable() {
  // The id is the array index, so a new one must stay below the size of objects_. Ids without a
  // row keep the null that the reset gave them, as does an object that is missing or of another
  // class.
  for (const STableEntry& e : objectsTable()) objects_[e.id] = (this->*e.find)(e.name);
}

QString CPostProcessThread::entryName(int id) {
  for (const STableEntry& e : objectsTable())
    if (e.id == id) return e.name;
  return QString();
}

void CPostProcessThread::executeCommand(const SPipelineCommand& command) {
  // Silent answers are never sent, and those silent when coalesced go out only for a command
  // posted without coalescing.
  const SAnswer answer = setPipeline(command);
  // A caller that posted without coalescing may be waiting in its busy state for this answer.
  const bool answers = answer.reply == EReply::Answer || (answer.reply == EReply::SilentWhenCoalesced && !command.coalesce);
  if (answers) emit finished(answer.code, answer.message, requestId());
}

CPostProcessThread::SAnswer CPostProcessThread::setPipeline(const SPipelineCommand& command) {
  const SPipelineParam& param = command.param;
  switch (command.pid) {
    case EPA_BLEND: return blend(param);
    case EPA_NOISE_STRENGTH: return noiseStrength(param);
    case EPA_PIPELINE_BEGIN: {
      CBaseObject* begin = entry(EPA_PIPELINE_BEGIN);
      // Renders from the start of the global adjustments and reports that object's own result.
      return begin ? run(*begin, *begin) : missing(entryName(EPA_PIPELINE_BEGIN));
    }
    case EPA_ENABLE: return enable(param);
    case EPA_EFFECT: return applyEffect(param);
    case EPA_AUTO_WHITE_BALANCE: return reportWhiteBalance();
    case EPA_FULL_IMAGE: return fullImage();
    case EPA_GET_PREVIEW: return preview(param);
    case EPA_CROP: return crop(param);
    default:
      // Checked first because changeValue dereferences the entry without a test of its own.
      if (valueCommand(command.pid)) return changeValue(command);
      return {-1, QStringLiteral("pid is invalid or not be supported by setPipeline: %1!").arg(command.pid)};
  }
}

CPostProcessThread::SAnswer CPostProcessThread::changeValue(const SPipelineCommand& command) {
  const SValueCommand& value = *valueCommand(command.pid);
  // Refused before anything is stored, because the setters read the list by position.
  if (auto refusal = shortList(command.pid, "int", command.param.ints.size(), value.ints)) return *refusal;
  CBaseObject* object = entry(command.pid);
  if (!object) return missing(entryName(command.pid));
  // A disabled algorithm only stores the value; it takes effect when the graph next runs with it enabled.
  if (!object->isEnabled()) {
    value.store(*object, command.param);
    return {};
  }
  // Has to be read before the store, after which the object would hold the value in any case.
  const bool unchanged = value.holds(*object, command.param);
  changeBracketed(*object, [&](CBaseObject& o) { value.store(o, command.param); });
  if (unchanged) return {0, QString(), EReply::SilentWhenCoalesced};
  CBaseObject* begin = entry(EPA_PIPELINE_BEGIN);
  // Renders from the start of the global adjustments, wherever the changed object sits, but takes
  // the result from the changed object.
  return begin ? run(*begin, *object) : missing(entryName(EPA_PIPELINE_BEGIN));
}

CPostProcessThread::SAnswer CPostProcessThread::blend(const SPipelineParam& param) {
  auto* object = entry<CAlgorithmImageBlend>(EPA_BLEND);
  if (!object) return missing(entryName(EPA_BLEND));
  const EReply quiet = param.quiet ? EReply::Silent : EReply::Answer;
  // -1 keeps the stored amount and re-runs the graph from the blend.
  const auto store = [&](CAlgorithmImageBlend& o) {
    if (param.value != -1) o.setValue(param.value);
  };
  if (!object->isEnabled()) {
    store(*object);
    return {0, QString(), quiet};
  }
  // With -1 the comparison against a stored amount such as 60 fails, so the command counts as a
  // change and the graph runs.
  const bool unchanged = object->getValue() == param.value;
  changeBracketed(*object, store);
  // A quiet command stores its amount for a later render and neither runs the graph nor answers.
  if (param.quiet) return {0, QString(), EReply::Silent};
  if (unchanged) return {0, QString(), EReply::SilentWhenCoalesced};
  SAnswer answer = run(*object, *object);
  // After the image enhancement both workers re-run from here; the small worker's answer is the one
  // the caller waits for.
  if (param.value == -1 && !small_) answer.reply = EReply::SilentWhenCoalesced;
  return answer;
}

CPostProcessThread::SAnswer CPostProcessThread::noiseStrength(const SPipelineParam& param) {
  auto* noise = entry<CAlgorithmNoise>(EPA_NOISE_STRENGTH);
  if (!noise) return missing(entryName(EPA_NOISE_STRENGTH));
  CBaseObject* whiteBalance = entry(EPA_AUTO_WHITE_BALANCE);
  // The white balance object is needed only for -1; a plain strength works without it.
  if (param.value == -1 && !whiteBalance) return missing(entryName(EPA_AUTO_WHITE_BALANCE));
  // Remembered because the object is disabled while its value changes and must be enabled again
  // only if it was before.
  const bool enabled = noise->isEnabled();
  if (enabled) noise->setEnabled(false);
  // -1 keeps the strength and measures the white balance of the tone-mapped picture first.
  if (param.value != -1)
    noise->setValue(param.value);
  else
    whiteBalance->execute(true);
  const EReply reply = param.quiet ? EReply::Silent : EReply::Answer;
  // A disabled noise reduction ends here with its strength stored; for -1 the white balance has
  // been measured all the same.
  if (!enabled) return {0, QString(), reply};
  noise->setEnabled(true);
  SAnswer answer = run(*noise, *noise);
  answer.reply = reply;
  return answer;
}

// The value carries the id and the quiet flag the new state: value 9 with quiet true enables the
// brightness object.
CPostProcessThread::SAnswer CPostProcessThread::enable(const SPipelineParam& param) {
  const int id = param.value;
  // The range test protects the array access. An unassigned id such as 6 passes it but has no
  // entry, so it is refused like -1.
  CBaseObject* object = id >= 0 && id < int(objects_.size()) ? entry(id) : nullptr;
  if (!object) return {-1, QStringLiteral("algorithm %1 not exist in enablePipeline()").arg(id)};
  object->setEnabled(param.quiet);
  // Nothing is rendered, so the new state shows with the next run of the graph.
  return {0, QString(), EReply::Silent};
}

CPostProcessThread::SAnswer CPostProcessThread::applyEffect(const SPipelineParam& param) {
  // For {1, 12, 40} the index becomes 12 and the blend value 40; the first number is required but
  // not read.
  if (auto refusal = shortList(EPA_EFFECT, "int", param.ints.size(), 3)) return *refusal;
  auto* effect = entry<CAlgorithmGlobalEffect>(EPA_EFFECT);
  if (!effect) return missing(entryName(EPA_EFFECT));
  // Unlike a value command, a disabled effect drops the new index and strength without storing
  // them.
  if (!effect->isEnabled()) return {};
  const QString blendName = entryName(EPA_BLEND);
  auto* blendObject = findObject<CAlgorithmImageBlend>(blendName);
  // Both objects are found before either is changed, so a missing blend does not leave a new
  // effect with the old strength.
  if (!blendObject) return missing(blendName);
  // The list is {type, index, strength}; the engine knows one effect type.
  changeBracketed(*effect, [&](CAlgorithmGlobalEffect& o) {
    o.setEffecttype(1);
    o.setIndex(param.ints[1]);
  });
  changeBracketed(*blendObject, [&](CAlgorithmImageBlend& o) { o.setValue(param.ints[2]); });
  reportStage(EPS_CROPPING);
  // Starting at the effect leaves the adjustments before it in the graph as they were last
  // rendered.
  return run(*effect, *effect);
}

// The reporter's failure comes first. If it reports 0 but the run returned -3, the code and text
// are taken from the start object instead, so a failure elsewhere in the run is not passed over.
CPostProcessThread::SAnswer CPostProcessThread::run(CBaseObject& start, CBaseObject& reporter) {
  const int runCode = start.execute(true);
  SAnswer answer;
  answer.code = reporter.getLastError(&answer.message);
  if (answer.code >= 0 && runCode < 0) answer.code = start.getLastError(&answer.message);
  return answer;
}

CPostProcessThread::SAnswer CPostProcessThread::missing(const QString& name) { return {-1, reportMissing(name)}; }

// Gives no value when the list is long enough; extra numbers are accepted. An effect command with
// two numbers answers "pipeline command 41 needs 3 int values, got 2".
std::optional<CPostProcessThread::SAnswer> CPostProcessThread::shortList(int pid, const char* list, int size, int needed) {
  if (size >= needed) return std::nullopt;
  return SAnswer{-1, QStringLiteral("pipeline command %1 needs %2 %3 values, got %4").arg(pid).arg(needed).arg(list).arg(size)};
}

// Takes the same way as the engine's own messages, so the forwarding rule applies and the stage
// travels as the message code.
void CPostProcessThread::reportStage(int stage, const QString& text) {
  onLogMessage(text, LML_Information, stage, QString());
}

}  // namespace Zal

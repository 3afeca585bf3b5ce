/*
 * Interprets effect scripts by looking each keyword up in a table of step functions. A step reads
 * its arguments, then loads any images it needs, then draws, so a failure to read or load leaves
 * before a kernel runs. Its result tells runScript whether to mark the run as drawn. One reader
 * serves the whole script, so a step has to consume exactly its own arguments, or the loop will
 * not find the next "@".
 */
#include "fx/script_steps.h"

#include "fx/effect_operations.h"
#include "fx/kernels.h"
#include "fx/script_reader.h"
#include "pixel/pipelines/texture.h"
#include "pixel/pipelines/three_image/three_image.h"
#include "pixel/pipelines/tone_effects.h"
#include "pt/image_checks.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace faldrex {

namespace {

// Steps name at most this many images.
constexpr int kMaxStepImages = 10;

// The images of one step, released when the step is done. A name that the host cannot supply
// spoils the step; "NULL", where a keyword allows it, stands for no image.
class StepImages {
 public:
  explicit StepImages(const EffectRun& run) : run_(run) {}

  // The pointer handed out is borrowed: images_ owns the image until this object is destroyed, so
  // the object must outlive the kernel call that uses it.
  IplImage* load(const std::string& name) {
    images_.push_back(run_.load(EffectImageStep, name));
    if (!images_.back()) missing_ = true;
    return images_.back().get();
  }
  IplImage* loadOrNull(const std::string& name) { return name == "NULL" ? nullptr : load(name); }
  // A BGRA image is handed on as a BGR copy.
  IplImage* loadWithoutAlpha(const std::string& name) {
    load(name);
    images_.back() = withoutAlpha(std::move(images_.back()));
    return images_.back().get();
  }
  bool missing() const { return missing_; }

 private:
  const EffectRun& run_;
  std::vector<ImagePtr> images_;
  bool missing_ = false;
};

void readArgument(ScriptReader& reader, int& value) { reader.integer(value); }
void readArgument(ScriptReader& reader, float& value) { reader.real(value); }
void readArgument(ScriptReader& reader, std::string& value) { reader.name(value); }

// A step's argument list in order; false when one did not read.
template <class... Values>
bool readArguments(ScriptReader& reader, Values&... values) {
  (readArgument(reader, values), ...);
  return !reader.broken();
}

// A count of names and the names; false (and the script ends) for a count outside 0 to 10.
bool readNames(ScriptReader& reader, int count, std::vector<std::string>& names) {
  // Tested before the resize, as a negative count would turn into a huge size. The upper limit
  // also keeps mutiTextureStep within its fixed layer array. Reading cannot go on, because the
  // names left over would be taken for steps.
  if (count < 0 || count > kMaxStepImages) {
    reader.breakOff();
    return false;
  }
  names.resize(std::size_t(count));
  for (std::string& name : names) reader.name(name);
  return !reader.broken();
}

// Each step returns whether it drew into dst.
using Step = bool (*)(ScriptReader&, EffectRun&);

// Whatever the kernel returns is not looked at: once the number has read, the step counts as
// drawn. A number missing at the end of the text leaves variant 0.
template <auto Kernel>
bool variantStep(ScriptReader& reader, EffectRun& run) {
  int n = 0;
  if (!readArguments(reader, n)) return false;
  Kernel(run.source(), run.dst(), n, run.region());
  return true;
}

// A variant number and Files file names, each "NULL" or an image; call(n, images) draws and
// tells whether it did.
template <std::size_t Files, class Call>
bool layeredStep(ScriptReader& reader, EffectRun& run, Call call) {
  int n = 0;
  std::array<std::string, Files> files;
  reader.integer(n);
  for (std::string& file : files) reader.name(file);
  if (reader.broken()) return false;
  StepImages images(run);
  std::array<IplImage*, Files> layers{};
  for (std::size_t k = 0; k < Files; ++k) layers[k] = images.loadOrNull(files[k]);
  // A missing image skips the drawing only. The arguments are already consumed, so the script
  // carries on with the next step.
  return !images.missing() && call(n, layers);
}

bool noiseStep(ScriptReader& reader, EffectRun& run) {
  return layeredStep<1>(reader, run, [&](int n, const auto& grain) {
    applyNoise(run.source(), run.dst(), grain[0], n, run.region());
    return true;
  });
}

bool noiseDStep(ScriptReader& reader, EffectRun& run) {
  return layeredStep<2>(reader, run, [&](int n, const auto& images) {
    applyNoiseD(run.source(), run.dst(), images[0], images[1], n, run.region());
    return true;
  });
}

// These kernels report success as 0, which becomes true here.
template <auto Kernel>
bool threeLayerStep(ScriptReader& reader, EffectRun& run) {
  return layeredStep<3>(reader, run, [&](int n, const auto& layers) {
    return Kernel(run.source(), layers[0], layers[1], layers[2], run.dst(), n, run.region()) == 0;
  });
}

bool strumoStep(ScriptReader& reader, EffectRun& run) {
  return layeredStep<2>(reader, run, [&](int n, const auto& layers) {
    return applyStrumo(run.source(), layers[0], layers[1], run.dst(), n, run.region()) == 0;
  });
}

// A texture file and a variant number; call(texture, n) draws and tells whether it did.
template <class Call>
bool textureFileStep(ScriptReader& reader, EffectRun& run, bool dropAlpha, Call call) {
  std::string file;
  int n = 0;
  // The file comes before the number, the reverse of layeredStep. A script with the two swapped
  // would offer a file name to the number reader and break off.
  if (!readArguments(reader, file, n)) return false;
  StepImages images(run);
  IplImage* texture = dropAlpha ? images.loadWithoutAlpha(file) : images.load(file);
  return !images.missing() && call(texture, n);
}

template <auto Kernel>
bool textureStep(ScriptReader& reader, EffectRun& run) {
  return textureFileStep(reader, run, false, [&](IplImage* texture, int n) {
    return Kernel(run.source(), run.dst(), texture, n, run.region()) == 0;
  });
}

bool texture3Step(ScriptReader& reader, EffectRun& run) {
  return textureFileStep(reader, run, true, [&](IplImage* texture, int n) {
    // A texture that is still not 8-bit with three channels after the alpha is dropped makes the
    // step draw nothing, and the script continues.
    if (!isImage(texture, IPL_DEPTH_8U, 3)) return false;
    applyTexture3(run.source(), run.dst(), texture, n, run.region());
    return true;
  });
}

bool texture2Step(ScriptReader& reader, EffectRun& run) {
  std::string file, mergeType;
  int opacity = 0;
  if (!readArguments(reader, file, mergeType, opacity)) return false;
  StepImages images(run);
  IplImage* texture = images.loadWithoutAlpha(file);
  return !images.missing() &&
         blendByName(run.source(), run.dst(), texture, 0, opacity, mergeType.c_str(), 0, run.region()) == 0;
}

bool mutiTextureStep(ScriptReader& reader, EffectRun& run) {
  int n = 0, count = 0;
  std::vector<std::string> files;
  // For "@ muti_texture 3 2 a.png b.png", n is 3, count is 2, and layers holds two images followed
  // by eight null pointers.
  if (!readArguments(reader, n, count) || !readNames(reader, count, files)) return false;
  StepImages images(run);
  std::array<IplImage*, kMaxStepImages> layers{};
  for (std::size_t k = 0; k < files.size(); ++k) layers[k] = images.load(files[k]);
  return !images.missing() && applyMutiTexture(run.source(), run.dst(), layers.data(), count, n, run.region()) == 0;
}

bool vignettingStep(ScriptReader& reader, EffectRun& run) {
  std::string file;
  return readArguments(reader, file) && drawVignetteMask(run, file);
}

bool vignetting2Step(ScriptReader& reader, EffectRun& run) {
  int radius = 0, amount = 0;
  // These defaults apply only when the text ends early: "@ vignetting2 50 80" as the last step
  // runs with 0.1, 0.2 and 1.3. With another step behind it, the "@" is read as r1, fails as a
  // number and ends the script.
  float r1 = 0.1f, r2 = 0.2f, r3 = 1.3f;
  if (!readArguments(reader, radius, amount, r1, r2, r3)) return false;
  // The kernel takes the radius as its fall-off amount and the amount as its centre.
  applyVignetting2(run.source(), run.dst(), radius, amount, r1, r2, r3, run.region());
  return true;
}

bool frameStep(ScriptReader& reader, EffectRun& run) {
  std::string file;
  return readArguments(reader, file) && drawFramePicture(run, file);
}

bool frame2Step(ScriptReader& reader, EffectRun& run) {
  float thick = 0.0f;
  int count = 0;
  std::vector<std::string> files;
  // The count has to be read before readNames can know how many tokens belong to this step. The
  // names are passed on as they are, without a StepImages.
  if (!readArguments(reader, thick, count) || !readNames(reader, count, files)) return false;
  return drawFramePieces(run, files, thick, false);
}

// Reads no arguments, so the next token must already be the "@" of the following step.
bool classicStep(ScriptReader&, EffectRun& run) {
  applyClassic(nullptr, run.dst());
  return true;
}

struct Keyword {
  const char* name;
  Step step;
};

// Keywords are matched exactly, including case and spelling, so renaming one disables the scripts
// that use it. The array size must equal the number of entries: a shorter list would leave a null
// name for findStep to compare with.
constexpr std::array<Keyword, 24> kKeywords{{
    {"lomo", variantStep<applyLomo>},
    {"new_wb", variantStep<applyNewWb>},
    {"noise", noiseStep},
    {"noise_d", noiseDStep},
    {"baw", variantStep<applyBaw>},
    {"glimmer", threeLayerStep<applyGlimmer>},
    {"strumo", strumoStep},
    {"beattle", threeLayerStep<applyBeattle>},
    {"pervol", threeLayerStep<applyPervol>},
    {"lomo2", variantStep<applyLomo2>},
    {"color", variantStep<applyColor>},
    {"color2", variantStep<applyColor2>},
    {"bw_color", variantStep<applyBwColor>},
    {"ColorEffect", variantStep<applyColorEffect>},
    {"texture", textureStep<applyTexture>},
    {"texture2", texture2Step},
    {"texture3", texture3Step},
    {"bw_texture", textureStep<applyBwTexture>},
    {"muti_texture", mutiTextureStep},
    {"vignetting", vignettingStep},
    {"vignetting2", vignetting2Step},
    {"frame", frameStep},
    {"frame2", frame2Step},
    {"classic", classicStep},
}};

Step findStep(const std::string& keyword) {
  const auto found =
      std::find_if(kKeywords.begin(), kKeywords.end(), [&](const Keyword& k) { return keyword == k.name; });
  return found == kKeywords.end() ? nullptr : found->step;
}

}  // namespace

void runScript(const char* script, EffectRun& run) {
  ScriptReader reader(script);
  std::string token, keyword;
  // A broken reader yields no more tokens, which is how a failed argument ends this loop. In "@
  // nosuch @ lomo 3" the unknown keyword is passed over and lomo still runs with 3. In "@ nosuch 5
  // @ lomo 3" the 5 stands where "@" is expected and the script ends.
  while (reader.token(token) && token == "@" && reader.token(keyword)) {
    const Step step = findStep(keyword);
    if (step && step(reader, run)) run.markDrawn();
  }
}

}  // namespace faldrex

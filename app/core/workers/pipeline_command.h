#pragma once
// The commands that the engine client posts to the queued engine workers, and the progress stages
// that workers report.
#include <QPoint>
#include <QString>
#include <QVector>

// The id of an adjustment value or of a pipeline command. The same numbers are used by the
// adjustment panel, the preset files, the batch description, the effect dialog, the image view and
// the engine client. 6, 33 and 38 are not assigned.
enum EPipelineId : int {
  EPA_TONEMAPPING = 0,  // 0 none, 1 balancer, 2 enhancer, 3 compressor
  EPA_LTB_STRENGTH = 1,
  EPA_LTB_LOCAL_LIGHTING = 2,
  EPA_LTE_STRENGTH = 3,
  EPA_LTE_FILL_LIGHT = 4,
  EPA_FTC_STRENGTH = 5,
  EPA_IE_STRENGTH = 7,
  EPA_BLEND = 8,
  EPA_BRIGHTNESS = 9,
  EPA_CONTRAST = 10,
  EPA_SATURATION = 11,
  EPA_EXPOSURE = 12,
  EPA_SHADOWS = 13,
  EPA_HIGHLIGHTS = 14,
  EPA_WHITE_POINT = 15,
  EPA_BLACK_POINT = 16,
  EPA_CURVE = 17,
  EPA_TEMP = 18,
  EPA_TINT = 19,
  EPA_R = 20,
  EPA_G = 21,
  EPA_B = 22,
  EPA_TEMP_TINT = 23,
  EPA_AUTO_WHITE_BALANCE = 24,
  EPA_SMOOTHSHARP_AMOUNT = 25,
  EPA_SMOOTHSHARP_RADIUS = 26,
  EPA_SMOOTHSHARP_THRESHOLD = 27,
  EPA_ABERRATION_RED = 28,
  EPA_ABERRATION_BLUE = 29,
  EPA_LENS_AMOUNT = 30,
  EPA_LENS_MIDPOINT = 31,
  EPA_NOISE_STRENGTH = 32,
  EPA_FULL_IMAGE = 34,
  EPA_PIPELINE_BEGIN = 35,
  EPA_GET_PREVIEW = 36,
  EPA_SAVE = 37,  // reserved: never posted
  EPA_CROP = 39,
  EPA_ENABLE = 40,
  EPA_EFFECT = 41,
};

// The parameter block of a command; a value type whose lists are implicitly shared.
struct SPipelineParam {
  int value = -1;  // -1 leaves the current value unchanged, where the command honours it
  QVector<int> ints;
  QVector<double> doubles;
  QVector<QPoint> points;
  bool quiet = false;  // EPA_BLEND: only store the value; EPA_ENABLE: the requested enable state

  // Compares the doubles one by one, also in lists that share their data, so that a NaN is
  // never equal.
  friend bool operator==(const SPipelineParam& a, const SPipelineParam& b);
};

// One command. Equal commands agree in every field (doubles compare as doubles, so a command
// carrying a NaN equals no command).
struct SPipelineCommand {
  int pid = -1;  // no pipeline id: a worker refuses it like any id it does not know
  SPipelineParam param;
  int requestId = -1;     // the request id the command was posted with
  bool coalesce = false;  // whether the poster allowed it to be parked while the worker was busy

  friend bool operator==(const SPipelineCommand&, const SPipelineCommand&) = default;
};

// The progress stage carried as the code of a worker's log signal.
enum EPipelineStage : int {
  EPS_RENDERING_SAVING = 0,
  EPS_LOADING_IMAGE = 1,
  EPS_TONE_MAPPING = 2,
  EPS_TONE_MAPPING_VALUE = 3,
  EPS_NOISE_REDUCING = 4,
  EPS_ENHANCING = 5,
  EPS_SAVING_IMAGE = 6,
  EPS_PLEASE_WAIT = 7,
  EPS_DEGHOSTING = 8,
  EPS_ALIGNING = 9,
  EPS_PROCESSING = 10,
  EPS_RETRIEVING_IMAGE = 11,
  EPS_CROPPING = 12,
};

// What the image view shows for a stage; an empty text for a code outside the stages.
QString pipelineStageText(int stage);

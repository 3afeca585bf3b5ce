/*
 * Prepares one of two importer objects, main or icon, and executes it as the worker's job. The
 * mode stored at set-up selects the same importer again when the job runs and when its result is
 * read.
 */
#include "import_thread.h"

namespace Zal {

namespace {
const QString kMainImporter = QStringLiteral("ImageImporter");
const QString kIconImporter = QStringLiteral("ImageImporterIcon");
}  // namespace

CImportThread::CImportThread(QObject* parent) : CObjectChanges(workerProfile(EWorkerKind::Import), parent) {}

CImportThread::~CImportThread() { tearDown(); }

bool CImportThread::setImportInfo(const QString& paths, CImageEntity* input, CImageEntity* output, bool iconMode,
                                  bool alignment, int colorSpace, int intent, int skip, int width, int height,
                                  int requestId, int /*reserved*/) {
  // Mode and request id come before setUpEngine, because the log forwarding reads them as soon as
  // the listener is attached.
  iconMode_ = iconMode;
  setImportingThumbnail(iconMode);
  setRequestId(requestId);
  // A null input leaves the worker's input entity with images of its own.
  setUpEngine({input, output});
  if (iconMode) {
    change<CImageImporter>(kIconImporter, [&](CImageImporter& importer) {
      importer.setTargetWidth(width);
      importer.setTargetHeight(height);
      importer.setAdjustTargetSize(true);
      importer.setReadPreview(true);
      importer.setSourceImagePath(paths);
    });
  } else {
    change<CImageImporter>(kMainImporter, [&](CImageImporter& importer) {
      importer.setAdjustTargetSize(true);
      importer.setReadPreview(false);
      importer.setSourceImagePath(paths);
      importer.setAlignment(alignment);
      importer.setColorSpace(colorSpace);
      importer.setIntent(intent);
      importer.setSkip(skip);
      importer.setScreenWidth(width);
      importer.setScreenHeight(height);
      importer.setLoadFullTag(true);
    });
  }
  return true;
}

// Does not take the work mutex: the job holds it until the import ends, so waiting for it would
// make cancelling pointless.
void CImportThread::cancel() {
  if (auto* importer = findObject<CImageImporter>(kMainImporter)) importer->cancelImporter();
}

QString CImportThread::importerName() const { return iconMode_ ? kIconImporter : kMainImporter; }

int CImportThread::executeJob(QString* message) {
  const int code = executeObject(importerName(), message);
  const auto* importer = findObject<CImageImporter>(importerName());
  // Without the importer, the code is already -1 and the message names the object.
  if (!importer) return code;
  const int width = importer->getSourceWidth();
  const int height = importer->getSourceHeight();
  // An icon import leaves the size of the last main import untouched.
  if (!iconMode_) {
    sourceWidth_ = width;
    sourceHeight_ = height;
  }
  // A 4000 x 3000 source answers "4000,3000" in place of the engine's text; a failure keeps that
  // text.
  if (code >= 0) *message = QStringLiteral("%1,%2").arg(width).arg(height);
  return code;
}

}  // namespace Zal

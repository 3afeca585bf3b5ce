// The destructors of the public interfaces, defined here so that their type information lives in
// the engine library alone and casts in the program match the engine's objects.
#include "zal/zal.h"

namespace Zal {

// EngineLog calls listeners through plain pointers, so a listener has to be removed from the log
// before it is destroyed.
ILogListener::~ILogListener() = default;
CLog::~CLog() = default;
// Objects found by name belong to the open project and go when it is closed or replaced, so
// callers must not delete them.
CBaseObject::~CBaseObject() = default;
// setShareImageEntity relies on matching type information: its dynamic_cast turns a foreign entity
// into null, and the call is then refused.
CImageEntity::~CImageEntity() = default;
CImageImporter::~CImageImporter() = default;
CObjectManager::~CObjectManager() = default;
CConsole::~CConsole() = default;
// Zal_ReleaseBase casts from this type to Engine before deleting. The log, console and object
// manager an Engine hands out are its members and go with it.
CBase::~CBase() = default;
CAlgorithmMerge::~CAlgorithmMerge() = default;
CAlgorithmToneMapping::~CAlgorithmToneMapping() = default;
CAlgorithmImageEnhance::~CAlgorithmImageEnhance() = default;
CAlgorithmGlobalBrightness::~CAlgorithmGlobalBrightness() = default;
CAlgorithmGlobalContrast::~CAlgorithmGlobalContrast() = default;
CAlgorithmGlobalSaturation::~CAlgorithmGlobalSaturation() = default;
CAlgorithmExposure::~CAlgorithmExposure() = default;
CAlgorithmLightDark::~CAlgorithmLightDark() = default;
CAlgorithmWhiteBlackPoint::~CAlgorithmWhiteBlackPoint() = default;
CAlgorithmCurve::~CAlgorithmCurve() = default;
CAlgorithmColor::~CAlgorithmColor() = default;
CAlgorithmAutoWhiteBalance::~CAlgorithmAutoWhiteBalance() = default;
CAlgorithmSmoothAndSharp::~CAlgorithmSmoothAndSharp() = default;
CAlgorithmAberration::~CAlgorithmAberration() = default;
CAlgorithmLensCorrection::~CAlgorithmLensCorrection() = default;
CAlgorithmNoise::~CAlgorithmNoise() = default;
CAlgorithmGlobalEffect::~CAlgorithmGlobalEffect() = default;
CAlgorithmImageBlend::~CAlgorithmImageBlend() = default;
CROIMaker::~CROIMaker() = default;
CRotate::~CRotate() = default;
CAlgorithmGlobalEnd::~CAlgorithmGlobalEnd() = default;
CAlgorithmSave::~CAlgorithmSave() = default;

}  // namespace Zal

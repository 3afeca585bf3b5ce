#pragma once
// The image engine Zal: instances built from a configuration file, each with the objects of one
// project (image entities, an importer, algorithms) that are found by name, set up and executed.
#include "zal/adjustment_algorithms.h"
#include "zal/base.h"
#include "zal/base_object.h"
#include "zal/console.h"
#include "zal/effect_algorithms.h"
#include "zal/export.h"
#include "zal/geometry_algorithms.h"
#include "zal/hdr_algorithms.h"
#include "zal/image_entity.h"
#include "zal/image_importer.h"
#include "zal/log.h"
#include "zal/object_manager.h"
#include "zal/save_algorithm.h"
#include "zal/shell_system.h"

#include <QVariantMap>

extern "C" {

// A new, independent instance configured by `configFile` (relative names are taken from the
// working folder). `options` holds the host's settings by name, each optional: "MaxDecodePixels"
// (image files declaring more pixels are refused before decoding) and "ConverterTimeLimit"
// (seconds the camera-raw converter may take for one file), positive whole numbers; an empty map
// keeps the defaults. `dumpFile` names a crash-dump file, which this engine does not write. Never null.
ZAL_API Zal::CBase* Zal_CreateBase(const QString& configFile, const QVariantMap& options, const QString& dumpFile);
// Frees an instance and all its objects; null is allowed.
ZAL_API void Zal_ReleaseBase(Zal::CBase* base);

}

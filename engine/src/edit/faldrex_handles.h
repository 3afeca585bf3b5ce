/*
 * Gives each handle sole ownership of its object, released when the handle is reset or goes out of
 * scope.
 */
#pragma once
// Owning handles for what the effects library hands out.
#include <faldrex/faldrex.h>

#include <memory>

namespace Zal::detail {

struct FaldrexDelete {
  void operator()(void* handle) const { ptDeleteColorMap(handle); }
};
struct IplImageRelease {
  // cvReleaseImage also nulls the pointer it is given, here just the parameter's copy.
  void operator()(IplImage* image) const { cvReleaseImage(&image); }
};

using ColorMapHandle = std::unique_ptr<ColorMap, FaldrexDelete>;
using TransformHandle = std::unique_ptr<Transform, FaldrexDelete>;
using HistographyHandle = std::unique_ptr<Histography, FaldrexDelete>;
using IplImageHandle = std::unique_ptr<IplImage, IplImageRelease>;

}  // namespace Zal::detail

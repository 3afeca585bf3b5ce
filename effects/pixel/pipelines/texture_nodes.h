#pragma once
// The building blocks shared by the texture recipes: the levelled base, constant opacities and
// colours, and a blend step written Step<X, Layer, opacity, wrapper>.
#include "pixel/core/blend_node.h"
#include "pixel/core/layer_sampler.h"
#include "pixel/core/value_nodes.h"

namespace faldrex::texture {

// Slots 0 to 2 of every texture record: source, saturation matrix, auto-levels stretch.
using Base = LevelsClampNode<1, 2>;

template <class X, class Layer, int Opacity, class Wrapper>
using Step = BlendNode<X, Layer, ConstNode<Opacity>, Wrapper>;

template <class X, std::size_t ImageSlot, std::size_t PlacementSlot, int Opacity, class Mode>
using Over3 = Step<X, LayerSampler<ImageSlot, PlacementSlot, 3>, Opacity, Blend3<Mode>>;

// The layer's coverage weights the opacity.
template <class X, std::size_t ImageSlot, std::size_t PlacementSlot, int Opacity, class Mode>
using Over4 = Step<X, LayerSampler<ImageSlot, PlacementSlot, 4>, Opacity, Blend3Alpha<Mode>>;

}  // namespace faldrex::texture

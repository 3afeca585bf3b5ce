#pragma once
// The per-pixel chains of glimmer, pervol, beattle and strumo, composed from the node library.
// Each chain is written innermost step first: Step<X, ...> is the blend of the chain so far (X)
// with a layer, Curve<X, preset> passes it through a tone curve, Store<X, k> copies it into scratch
// slot k for a later step of the same pixel. Blends evaluate their base before their opacity and
// layer, so every recall reads what the same pixel stored. The slot numbers are those of the
// records in kernels.cpp.
#include "pixel/core/colour_step_nodes.h"
#include "pixel/core/lut_nodes.h"
#include "pixel/pipelines/texture_nodes.h"
#include "pixel/presets/tone_presets.h"

#include <cstddef>
#include <type_traits>

namespace faldrex::three_image {

using texture::Over3;  // a BGR layer sample blended in at a constant opacity
using texture::Over4;  // a BGRA layer sample, its alpha scaling the opacity
using texture::Step;   // any layer node at a constant opacity, with a given wrapper

template <class X, CurvePreset Preset>
using Curve = LutNode<X, Preset>;
template <class X, std::size_t Slot>
using Store = CacheStore<X, Slot>;
template <std::size_t Slot>
using Recall = CacheRecall<Slot>;

// A blend whose opacity is the alpha of the BGRA mask in slots 3 and 4, times Percent / 100.
template <class X, class Layer, int Percent, class Mode>
using Masked = BlendNode<X, Layer, AlphaMaskNode<3, 4, Percent>, Blend3<Mode>>;

// The colour a curve gives the chain, on the brightness of a luma layer: X stored into Slot,
// curved, reduced to its chroma, and the luma layer added to every channel.
template <class X, std::size_t Slot, CurvePreset Preset, class Luma>
using ChromaOnLuma = Step<ChromaNode<Curve<Store<X, Slot>, Preset>>, Luma, 32768, Blend3<blend::Add>>;

// The toned monochrome: a grey mix lowered by 0.06, kept in Slot, coloured by the tint curve and
// put back on its own brightness. Floor selects the clamp to 0..1.0 before the store.
template <class X, std::size_t MatrixSlot, std::size_t Slot, bool Floor>
using TonedMono = ChromaOnLuma<std::conditional_t<Floor, ClampNode<MonoMixNode<X, MatrixSlot, 1966>, 0, 32768>,
                                                  MonoMixNode<X, MatrixSlot, 1966>>,
                               Slot, makeCurves_pervol_3, Recall<Slot>>;

// glimmer: layer 1 over the photograph by its alpha, a curve, layer 2 overlaid at a tenth, a curve.
using GlimmerBase = Curve<Over3<Curve<Over4<RowCursor, 1, 2, 32768, blend::Opacity>, makeCurves_glimmer_1a>, 3, 4,
                                3276, blend::Overlay>,
                          makeCurves_glimmer_1b>;
using Glimmer1 = Over3<GlimmerBase, 5, 6, 8192, blend::LinearBurn>;
using Glimmer2 = Over4<GlimmerBase, 5, 6, 16384, blend::SoftLight>;
using Glimmer3 = Curve<Over4<Step<GlimmerBase, ConstPixelNode<26112, 6528, 0>, 16384, Blend3<blend::Screen>>, 5, 6,
                             32768, blend::Overlay>,
                       makeCurves_glimmer_3>;
using Glimmer4 = Curve<GlimmerBase, makeCurves_glimmer_4>;

// pervol: the photograph (kept in slot 1) soft-lit by layer 1, tinted, mixed with itself, curved,
// soft-lit by layer 2, curved again.
using PervolBase = Curve<
    Over3<Curve<Step<Step<TintNode<Over3<ClampNode<Store<RowCursor, 1>, 0, 32768>, 2, 3, 32768, blend::SoftLight>>,
                          Recall<1>, 16384, Blend3<blend::Multiply>>,
                     Recall<1>, 32768, Blend3<blend::SoftLight>>,
                makeCurves_pervol_1a>,
          4, 5, 32768, blend::SoftLight>,
    makeCurves_pervol_1b>;
// Three quarters of the way to the pixel's own grey (the mix of slot 7, within 0..1.0).
template <class X>
using TowardGrey = Step<Store<X, 6>, ClampNode<MonoMixNode<Recall<6>, 7, 0>, 0, 32768>, 24576, Blend3<blend::Opacity>>;
using Pervol1 = TowardGrey<PervolBase>;
using Pervol2 = Step<PervolBase, ConstPixelNode<32640, 32640, 26112>, 22937, Blend3<blend::SoftLight>>;
using Pervol3 = Over4<TonedMono<PervolBase, 9, 8, false>, 6, 7, 16384, blend::Overlay>;

// beattle: the curved photograph screened with layer 1 (the pixel S).
using BeattleBase = Over3<Curve<RowCursor, makeCurves_beattle_1a>, 1, 2, 32768, blend::Screen>;
using Beattle1 = Over3<ClampNode<MonoMixNode<Masked<Store<BeattleBase, 8>, Curve<Recall<8>, makeCurves_beattle_1b>, 51,
                                                    blend::Difference>,
                                             7, 1638>,
                                 0, 32768>,
                       5, 6, 16384, blend::Overlay>;
using Beattle2 = Over4<BeattleBase, 3, 4, 32768, blend::Lighten>;
// The layer is a second, independent read of the source.
using Beattle3 = Masked<BeattleBase, Curve<RowCursor, makeCurves_beattle_1b>, 100, blend::Lighten>;
using Beattle4 = Masked<ChromaOnLuma<DesaturateNode<Store<BeattleBase, 5>, 16384>, 6, makeCurves_beattle_4,
                                     GreyNode<Recall<6>>>,
                        Curve<Recall<5>, makeCurves_beattle_1b>, 51, blend::SoftLight>;
using Beattle5 = Over3<TonedMono<Masked<Store<BeattleBase, 8>, Curve<Recall<8>, makeCurves_beattle_5>, 51,
                                        blend::DodgeSum>,
                                 7, 9, false>,
                       5, 6, 16384, blend::Overlay>;

// strumo: the curved photograph (kept in slot 1) overlaid on itself, lit by layer 1 through its
// alpha, with 30 % of its colour moved to grey.
template <class X, std::size_t Slot>
using SelfOverlay = Step<Store<X, Slot>, Recall<Slot>, 32768, Blend3<blend::Overlay>>;
using StrumoBase =
    DesaturateNode<Over4<SelfOverlay<Curve<RowCursor, makeCurves_strumo_1a>, 1>, 2, 3, 32768, blend::SoftLight>, 22938>;
using Strumo1 = Curve<StrumoBase, makeCurves_strumo_1b>;
using Strumo2 = Curve<Curve<StrumoBase, makeCurves_strumo_2a>, makeCurves_strumo_2b>;
using Strumo3 = Over4<Curve<Curve<StrumoBase, makeCurves_strumo_2a>, makeCurves_strumo_3>, 4, 5, 13107,
                      blend::LinearDodge>;
using Strumo4 = Over3<TonedMono<StrumoBase, 6, 1, true>, 4, 5, 16384, blend::Overlay>;
// The curve's colour on the pixel's own luma, then the levels-and-gamma table of slot 4.
template <class X>
using LevelsEnding = LevelsTableNode<ClampNode<X, 0, 32767>, 4>;
using Strumo5 = LevelsEnding<ChromaOnLuma<StrumoBase, 1, makeCurves_strumo_5, GreyNode<Recall<1>>>>;

}  // namespace faldrex::three_image

#include "effect_image_table.h"

#include <array>

namespace Zal::effect_images {

namespace {

using L = Look;
using P = Palette;

// How each image is used decides its look: see the comment on Look. A ".png" that a kernel reads
// with four channels carries alpha; every other image has three.
constexpr std::array<EffectImageEntry, 91> kTable{{
    {"Beattle.jpg", L::LightLeak, P::Warm, 101},                 // screened over the picture
    {"Beattle_Dorvi.png", L::VignetteAlpha, P::Sepia, 102},      // alpha decides where the lighter curve shows
    {"Beattle_Floaty.png", L::BlotchAlpha, P::Neutral, 103},     // alpha mask at half strength
    {"Beattle_Monochrome1.png", L::BlotchAlpha, P::Neutral, 104},
    {"Beattle_Monochrome2.png", L::FilmDamage, P::Neutral, 105}, // overlay
    {"Beattle_blaky1.png", L::VignetteAlpha, P::Neutral, 106},
    {"Beattle_blaky2.png", L::Grunge, P::Neutral, 107},          // overlay
    {"Beattle_blank.png", L::TornBorder, P::Neutral, 108},       // lightened through its alpha
    {"Glimmer_1.png", L::LeakAlpha, P::Golden, 201},             // laid over through its alpha
    {"Glimmer_2.jpg", L::Paper, P::Warm, 202},                   // faint overlay
    {"Glimmer_Dorvi.jpg", L::LightStains, P::Sepia, 203},        // linear burn
    {"Glimmer_Slide.png", L::SlideMount, P::Warm, 204},          // soft light through its alpha
    {"Glimmer_Talmek.png", L::GrungeAlpha, P::Sepia, 205},       // overlay through its alpha
    {"Muti_texture1-1.png", L::LeakAlpha, P::Warm, 301},         // soft light through alpha
    {"Muti_texture1-2.png", L::GrungeAlpha, P::Neutral, 302},    // overlay through alpha
    {"Muti_texture1-3.jpg", L::Paper, P::Neutral, 303},          // hard light
    {"Muti_texture2-1.png", L::LeakAlpha, P::Rose, 304},         // laid over, right-aligned
    {"Muti_texture2-2.jpg", L::Canvas, P::Neutral, 305},         // linear light
    {"Muti_texture4-1.jpg", L::LightStains, P::Warm, 306},       // multiply
    {"Muti_texture4-2.jpg", L::LightLeak, P::Golden, 307},       // screen
    {"Muti_texture4-3.jpg", L::Concrete, P::Neutral, 308},       // vivid light
    {"Muti_texture5-1.png", L::VignetteAlpha, P::Neutral, 309},    // colour burn through alpha
    {"Muti_texture5-2.png", L::LeakAlpha, P::Warm, 310},         // screen through alpha
    {"Muti_texture5-3.png", L::DustAlpha, P::Neutral, 311},      // exclusion through alpha
    {"Muti_texture5-4.png", L::GrungeAlpha, P::Sepia, 312},      // overlay through alpha
    {"Muti_texture5-5.png", L::TornBorder, P::Warm, 313},        // laid over through alpha
    {"Pervol_1.jpg", L::Paper, P::Sepia, 401},                   // soft light
    {"Pervol_2.jpg", L::SoftVignette, P::Neutral, 402},          // soft light
    {"Pervol_Monochrome.png", L::DustAlpha, P::Neutral, 403},    // overlay through alpha
    {"Strumo_1.png", L::LeakAlpha, P::Rose, 501},                // soft light through alpha
    {"Strumo_Monochrome.png", L::Grunge, P::Neutral, 502},       // overlay
    {"Strumo_Slide.png", L::SlideMount, P::Neutral, 503},        // linear dodge through alpha
    {"Texturize1_1.jpg", L::DarkGrunge, P::Neutral, 601},        // dodge and difference
    {"Texturize1_10.png", L::DarkGrunge, P::Sepia, 610},         // exclusion
    {"Texturize1_11.png", L::StainAlpha, P::Sepia, 611},         // laid over through alpha
    {"Texturize1_2.jpg", L::DarkGrunge, P::Cool, 602},           // exclusion
    {"Texturize1_3.jpg", L::DarkGrunge, P::Warm, 603},           // colour dodge
    {"Texturize1_4.jpg", L::DarkGrunge, P::Neutral, 604},        // exclusion
    {"Texturize1_5.jpg", L::Paper, P::Golden, 605},              // screen, then burn
    {"Texturize1_6.png", L::StainAlpha, P::Warm, 606},           // laid over through alpha
    {"Texturize1_7.jpg", L::DarkGrunge, P::Green, 607},          // exclusion and hard mix
    {"Texturize1_8.png", L::GrungeAlpha, P::Neutral, 608},       // overlay through alpha
    {"Texturize1_9.png", L::DustAlpha, P::Neutral, 609},         // difference through alpha
    {"Texturize2_1.jpg", L::Paper, P::Warm, 701},                // overlay 100
    {"Texturize2_10.jpg", L::Crumpled, P::Neutral, 710},         // overlay 100
    {"Texturize2_11.jpg", L::Concrete, P::Cool, 711},            // overlay 80
    {"Texturize2_12.jpg", L::Canvas, P::Warm, 712},              // overlay 30
    {"Texturize2_13.jpg", L::Grunge, P::Sepia, 713},             // overlay 30
    {"Texturize2_14.jpg", L::Crumpled, P::Warm, 714},            // overlay 30
    {"Texturize2_15.jpg", L::FilmDamage, P::Neutral, 715},       // overlay 40
    {"Texturize2_16.jpg", L::Paper, P::Cool, 716},               // overlay 40
    {"Texturize2_17.jpg", L::Concrete, P::Warm, 717},            // overlay 20
    {"Texturize2_18.jpg", L::Grunge, P::Neutral, 718},           // hard light 30
    {"Texturize2_19.jpg", L::LightLeak, P::Cool, 719},           // screen 80
    {"Texturize2_2.jpg", L::LightStains, P::Sepia, 702},         // darken 50
    {"Texturize2_20.jpg", L::Canvas, P::Neutral, 720},           // overlay 20
    {"Texturize2_21.jpg", L::LightStains, P::Warm, 721},         // multiply 40
    {"Texturize2_22.jpg", L::Crumpled, P::Sepia, 722},           // overlay 30
    {"Texturize2_23.jpg", L::LightLeak, P::Rose, 723},           // colour dodge 75
    {"Texturize2_24.jpg", L::Bokeh, P::Golden, 724},             // lighten 80
    {"Texturize2_25.jpg", L::Bokeh, P::Warm, 725},               // lighten 60
    {"Texturize2_26.jpg", L::LightLeak, P::Warm, 726},           // lighten 45
    {"Texturize2_27.jpg", L::Bokeh, P::Cool, 727},               // lighten 55
    {"Texturize2_28.jpg", L::LightLeak, P::Golden, 728},         // lighten 30
    {"Texturize2_29.jpg", L::Bokeh, P::Rose, 729},               // lighten 40
    {"Texturize2_3.jpg", L::LightLeak, P::Warm, 703},            // screen 100
    {"Texturize2_30.jpg", L::LightLeak, P::Rose, 730},           // lighten 40
    {"Texturize2_31.jpg", L::Bokeh, P::Green, 731},              // lighten 50
    {"Texturize2_32.jpg", L::Paper, P::Sepia, 732},              // overlay 30
    {"Texturize2_33.jpg", L::Grunge, P::Warm, 733},              // overlay 100
    {"Texturize2_34.jpg", L::Crumpled, P::Cool, 734},            // overlay 50
    {"Texturize2_4.jpg", L::Concrete, P::Neutral, 704},          // overlay 100
    {"Texturize2_5.jpg", L::FilmDamage, P::Sepia, 705},          // overlay 65
    {"Texturize2_6.jpg", L::Bokeh, P::Warm, 706},                // lighten 50
    {"Texturize2_7.jpg", L::LightLeak, P::Golden, 707},          // screen 65
    {"Texturize2_8.jpg", L::LightLeak, P::Rose, 708},            // screen 100
    {"Texturize2_9.jpg", L::Canvas, P::Sepia, 709},              // overlay 50
    {"bw1.png", L::FilmDamage, P::Neutral, 801},                 // overlay on grey
    {"bw2.png", L::Grunge, P::Neutral, 802},                     // overlay on grey
    {"ns1.jpg", L::FineGrain, P::Neutral, 901},                  // soft light
    {"ns2.png", L::CoarseGrain, P::Neutral, 902},                // soft light
    {"ns3.jpg", L::FineGrain, P::Warm, 903},                     // soft light
    {"nsd1a.png", L::CoarseGrain, P::Neutral, 911},              // soft light 30
    {"nsd1b.jpg", L::Paper, P::Neutral, 912},                    // soft light
    {"nsd2a.png", L::FineGrain, P::Neutral, 921},                // overlay
    {"nsd2b.jpg", L::SoftVignette, P::Warm, 922},                // soft light
    {"nsd3a.jpg", L::Grunge, P::Sepia, 931},                     // overlay
    {"nsd3b.png", L::CoarseGrain, P::Neutral, 932},              // overlay 20
    {"nsd4a.jpg", L::Concrete, P::Neutral, 941},                 // soft light
    {"nsd4b.png", L::FineGrain, P::Neutral, 942},                // soft light
    {"vtg.png", L::VignetteMask, P::Neutral, 991},               // mask between two grades; colour burn
}};

}  // namespace

std::span<const EffectImageEntry> effectImageTable() { return kTable; }

cv::Size lookSize(Look look) {
  // Grain is drawn at the size of a typical working picture so that it stays fine; every other
  // image is stretched over the picture and only needs to be smooth at that scale.
  switch (look) {
    case Look::FineGrain:
    case Look::CoarseGrain: return {1600, 1067};
    default: return {1200, 800};
  }
}

bool lookHasAlpha(Look look) {
  switch (look) {
    case Look::LeakAlpha:
    case Look::GrungeAlpha:
    case Look::DustAlpha:
    case Look::StainAlpha:
    case Look::VignetteAlpha:
    case Look::BlotchAlpha:
    case Look::SlideMount:
    case Look::TornBorder: return true;
    default: return false;
  }
}

}  // namespace Zal::effect_images

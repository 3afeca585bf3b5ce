// The built-in effect scripts. Their numbers are the effect numbers of the program's effect grid,
// so entries are never reordered.
#include "fx/preset_table.h"

namespace faldrex {

// The index is the effect number, counted from 0, unlike legacyEffect, where lomo 1 is number 1.
// Each "@" starts a command followed by its arguments, and an entry may chain several, as 105
// does. In muti_texture the second number is the count of picture names after it. Entries 104 and
// 112 are identical, but removing either would shift all later numbers. A forgotten comma joins
// two neighbouring strings, shifts what follows and leaves a null pointer at the end. New entries
// go last, together with a larger kEffectPresetCount: too many strings do not compile, too few
// leave null pointers.
const char* const EffectPresetTable[kEffectPresetCount] = {
    // 0-4
    "@ lomo 1",
    "@ lomo 2",
    "@ lomo 3",
    "@ lomo 4",
    "@ lomo 5",
    // 5-15
    "@ lomo2 1",
    "@ lomo2 2",
    "@ lomo2 3",
    "@ lomo2 4",
    "@ lomo2 5",
    "@ lomo2 6",
    "@ lomo2 16",
    "@ lomo2 17",
    "@ lomo2 18",
    "@ lomo2 19",
    "@ lomo2 20",
    // 16-20
    "@ color 1",
    "@ color 2",
    "@ color 3",
    "@ color 4",
    "@ color 5",
    // 21-27
    "@ color2 1",
    "@ color2 2",
    "@ color2 3",
    "@ color2 4",
    "@ color2 5",
    "@ color2 9",
    "@ color2 10",
    // 28-32
    "@ bw_color 1",
    "@ bw_color 2",
    "@ bw_color 3",
    "@ bw_color 4",
    "@ bw_color 5",
    // 33-41
    "@ texture Texturize1_1.jpg 1",
    "@ texture Texturize1_2.jpg 2",
    "@ texture Texturize1_3.jpg 3",
    "@ texture Texturize1_4.jpg 4",
    "@ texture Texturize1_5.jpg 5",
    "@ texture Texturize1_6.png 6",
    "@ texture Texturize1_7.jpg 7",
    "@ texture Texturize1_8.png 8",
    "@ texture Texturize1_9.png 9",
    // 42-52
    "@ texture2 Texturize2_1.jpg overlay 100",
    "@ texture2 Texturize2_2.jpg darken 50",
    "@ texture2 Texturize2_3.jpg screen 100",
    "@ texture2 Texturize2_4.jpg overlay 100",
    "@ texture2 Texturize2_5.jpg overlay 65",
    "@ texture2 Texturize2_6.jpg lighten 50",
    "@ texture2 Texturize2_7.jpg screen 65",
    "@ texture2 Texturize2_8.jpg screen 100",
    "@ texture2 Texturize2_9.jpg overlay 50",
    "@ texture2 Texturize2_10.jpg overlay 100",
    "@ texture2 Texturize2_11.jpg overlay 80",
    // 53-63
    "@ texture2 Texturize2_12.jpg overlay 30",
    "@ texture2 Texturize2_13.jpg overlay 30",
    "@ texture2 Texturize2_14.jpg overlay 30",
    "@ texture2 Texturize2_15.jpg overlay 40",
    "@ texture2 Texturize2_16.jpg overlay 40",
    "@ texture2 Texturize2_17.jpg overlay 20",
    "@ texture2 Texturize2_18.jpg hard_light 30",
    "@ texture2 Texturize2_19.jpg screen 80",
    "@ texture2 Texturize2_20.jpg overlay 20",
    "@ texture2 Texturize2_21.jpg multiply 40",
    "@ texture2 Texturize2_22.jpg overlay 30",
    // 64-72
    "@ texture2 Texturize2_23.jpg color_dodge 75",
    "@ texture2 Texturize2_24.jpg lighten 80",
    "@ texture2 Texturize2_25.jpg lighten 60",
    "@ texture2 Texturize2_26.jpg lighten 45",
    "@ texture2 Texturize2_27.jpg lighten 55",
    "@ texture2 Texturize2_28.jpg lighten 30",
    "@ texture2 Texturize2_29.jpg lighten 40",
    "@ texture2 Texturize2_30.jpg lighten 40",
    "@ texture2 Texturize2_31.jpg lighten 50",
    // 73-80
    "@ texture3 vtg.png 1",
    "@ texture3 vtg.png 2",
    "@ texture3 vtg.png 3",
    "@ texture3 vtg.png 4",
    "@ texture3 vtg.png 5",
    "@ texture3 vtg.png 6",
    "@ texture3 vtg.png 7",
    "@ texture3 vtg.png 8",
    // 81-82
    "@ bw_texture bw1.png 1",
    "@ bw_texture bw2.png 2",
    // 83-86
    "@ muti_texture 1 3 Muti_texture1-1.png Muti_texture1-2.png Muti_texture1-3.jpg",
    "@ muti_texture 2 2 Muti_texture2-1.png Muti_texture2-2.jpg",
    "@ muti_texture 4 3 Muti_texture4-1.jpg Muti_texture4-2.jpg Muti_texture4-3.jpg",
    "@ muti_texture 5 5 Muti_texture5-1.png Muti_texture5-2.png Muti_texture5-3.png Muti_texture5-4.png Muti_texture5-5.png",
    // 87-99
    "@ ColorEffect 3",
    "@ ColorEffect 4",
    "@ ColorEffect 5",
    "@ ColorEffect 6",
    "@ ColorEffect 7",
    "@ ColorEffect 8",
    "@ ColorEffect 9",
    "@ ColorEffect 10",
    "@ ColorEffect 11",
    "@ ColorEffect 12",
    "@ ColorEffect 13",
    "@ ColorEffect 14",
    "@ ColorEffect 15",
    // 100-101
    "@ color2 11 @ texture2 vtg.png color_burn 100",
    "@ color2 12 @ texture2 Texturize2_32.jpg overlay 30",
    // 102-103
    "@ lomo2 7",
    "@ lomo2 9",
    // 104
    "@ vignetting2 -100 0 0.01 0.01 0",
    // 105-110
    "@ vignetting2 -100 0 0.1 0.1 0.6 @ lomo2 8",
    "@ vignetting2 -100 0 0.01 0.01 1.3 @ lomo2 11",
    "@ vignetting2 -100 0 0.01 0.01 1.3 @ lomo2 12",
    "@ vignetting2 -100 0 0.01 0.01 1.3 @ lomo2 13",
    "@ vignetting2 -100 0 0.01 0.01 1.3 @ lomo2 14",
    "@ vignetting2 -100 0 0.01 0.01 1.3 @ lomo2 15",
    // 111-112
    "@ bw_color 6",
    "@ vignetting2 -100 0 0.01 0.01 0",
    // 113-117
    "@ texture2 Texturize2_33.jpg overlay 100",
    "@ texture Texturize1_10.png 2",
    "@ texture2 Texturize2_34.jpg overlay 50",
    "@ texture Texturize1_11.png 6",
    "@ lomo2 8",
    // 118
    "@ vignetting2 -100 -100 0.01 0.2 0 @ color2 13",
    // 119-120
    "@ baw 1",
    "@ baw 2",
    // 121-122
    "@ glimmer 1 Glimmer_1.png Glimmer_2.jpg Glimmer_Dorvi.jpg",
    "@ glimmer 4 Glimmer_1.png Glimmer_2.jpg NULL",
    // 123-125
    "@ strumo 1 Strumo_1.png NULL",
    "@ strumo 2 Strumo_1.png NULL",
    "@ strumo 3 Strumo_1.png Strumo_Slide.png",
    // 126-127
    "@ beattle 2 Beattle.jpg Beattle_blank.png NULL",
    "@ beattle 3 Beattle.jpg Beattle_Dorvi.png NULL",
    // 128-129
    "@ glimmer 2 Glimmer_1.png Glimmer_2.jpg Glimmer_Slide.png",
    "@ glimmer 3 Glimmer_1.png Glimmer_2.jpg Glimmer_Talmek.png",
    // 130
    "@ beattle 1 Beattle.jpg Beattle_blaky1.png Beattle_blaky2.png",
    // 131
    "@ strumo 4 Strumo_1.png Strumo_Monochrome.png",
    // 132-134
    "@ pervol 1 Pervol_1.jpg Pervol_2.jpg NULL",
    "@ pervol 2 Pervol_1.jpg Pervol_2.jpg NULL",
    "@ pervol 3 Pervol_1.jpg Pervol_2.jpg Pervol_Monochrome.png",
    // 135-136
    "@ beattle 4 Beattle.jpg Beattle_Floaty.png NULL",
    "@ beattle 5 Beattle.jpg Beattle_Monochrome1.png Beattle_Monochrome2.png",
    // 137
    "@ strumo 5 Strumo_1.png NULL",
    // 138-145
    "@ new_wb 1",
    "@ new_wb 2",
    "@ new_wb 3",
    "@ new_wb 4",
    "@ new_wb 5",
    "@ new_wb 6",
    "@ new_wb 7",
    "@ new_wb 8",
    // 146-148
    "@ noise 1 ns1.jpg",
    "@ noise 2 ns2.png",
    "@ noise 3 ns3.jpg",
    // 149-152
    "@ noise_d 1 nsd1a.png nsd1b.jpg",
    "@ noise_d 2 nsd2a.png nsd2b.jpg",
    "@ noise_d 3 nsd3a.jpg nsd3b.png",
    "@ noise_d 4 nsd4a.jpg nsd4b.png",
};

}  // namespace faldrex

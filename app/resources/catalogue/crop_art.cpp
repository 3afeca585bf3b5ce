#include "crop_art.h"

namespace tarnwick {

std::vector<Picture> cropPictures()
{
    std::vector<Picture> pictures;
    // The canvas's cut button, below the crop's bottom-right corner.
    const std::pair<const char*, State> cut[] = {
        {"default", State::Normal}, {"hover", State::Hover}, {"pressed", State::Pressed}};
    for (const auto& [name, state] : cut)
        pictures.push_back({QStringLiteral("CutDlg/ok_%1.png").arg(name), {69, 20}, art::textButton("Crop", true, state)});
    return pictures;
}

}  // namespace tarnwick

// The names of the program's picture and icon resources (resources/orvane.rc), and the
// files they are made from, so that a simulated machine can register the same pictures.
#pragma once

#include <array>
#include <string_view>

namespace orv::platform::res {

// The window icon, 32 x 32, 24 bits per pixel.
inline constexpr std::string_view kAppIcon = "APPICON";
// The splash picture, 439 x 248: no pixel of exactly magenta.
inline constexpr std::string_view kSplash = "SPLASH";
// The wizard banner, 498 x 60.
inline constexpr std::string_view kBanner = "BANNER";
// The wizard page picture, 498 x 309: a blue band 164 pixels wide down the left edge.
inline constexpr std::string_view kPage = "PAGE";
// The button face, 73 x 21.
inline constexpr std::string_view kButtonFace = "BUTTONFACE";

struct PictureResource {
    std::string_view name;
    std::string_view fileName;  // in the repository's resources folder
};

// Every picture resource (24 bits per pixel) with its file.
inline constexpr std::array kPictureResources{
    PictureResource{kSplash, "splash.bmp"},
    PictureResource{kBanner, "banner.bmp"},
    PictureResource{kPage, "page.bmp"},
    PictureResource{kButtonFace, "button.bmp"},
};

inline constexpr std::string_view kAppIconFile = "orvane.ico";

}  // namespace orv::platform::res

#pragma once
// The application icon: the opening's glowing cat eyes under the moon, on a
// rounded square of night sky. Desktop menus, the Debian package and the web
// page all use it; it is not one of the demo's media files.
#include <cairo.h>

#include <string>
#include <vector>

namespace mediagen {

// The square sizes, in pixels, written as PNG (the hicolor theme's usual ones).
const std::vector<int>& iconSizes();

// Paints the icon into a `size` x `size` square at the origin of `cr`, on
// transparency. Below 48 pixels the moon and the bat are left out and the
// eyes grow, so the smallest icons still read as two eyes.
void paintIcon(cairo_t* cr, double size);

// The scalable icon as an SVG document (512 x 512 px, full detail). The same
// source gives the same bytes.
std::vector<unsigned char> iconSvgBytes();

// Writes `folder`/murkwen.svg and `folder`/murkwen-N.png for every size,
// printing one line each.
void writeIcons(const std::string& folder);

}  // namespace mediagen

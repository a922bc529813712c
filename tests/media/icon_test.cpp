// The application icon: two eyes that stay two eyes down to 16 pixels, a
// rounded square with see-through corners, and an SVG that is all vectors.
#include "pictures/Icon.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

namespace mediagen {
namespace {

struct Pixel {
    int r, g, b, a;  // 0..255, premultiplied as cairo keeps them
};

class PaintedIcon {
public:
    explicit PaintedIcon(int size) : size(size) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        paintIcon(cr, size);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    ~PaintedIcon() { cairo_surface_destroy(surface); }
    Pixel at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), int(v >> 24)};
    }
    // The warm glow of an eye: much more red than blue, and bright.
    bool eyeLit(int x, int y) const {
        const Pixel p = at(x, y);
        return p.r > 170 && p.r - p.b > 110;
    }
    int size;
    cairo_surface_t* surface;
};

TEST(Icon, TwoEyesWithDarkBetweenThemAtEverySize) {
    for (int size : iconSizes()) {
        SCOPED_TRACE("size " + std::to_string(size));
        PaintedIcon icon(size);
        // Count the lit columns in the left and right halves, and look for a
        // dark column between the eyes: one merged blob or a lost eye fails.
        int leftLit = 0, rightLit = 0;
        bool darkGap = false;
        for (int x = size * 3 / 8; x <= size * 5 / 8; ++x) {
            bool lit = false;
            for (int y = 0; y < size; ++y) lit = lit || icon.eyeLit(x, y);
            darkGap = darkGap || !lit;
        }
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if (icon.eyeLit(x, y)) {
                    (x < size / 2 ? leftLit : rightLit)++;
                    break;
                }
        EXPECT_GE(leftLit, size / 6);
        EXPECT_GE(rightLit, size / 6);
        EXPECT_TRUE(darkGap);
        // The eyes sit below the middle or on it, never at the top (no flip).
        int litRowsTop = 0, litRowsBottom = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (icon.eyeLit(x, y)) {
                    (y < size * 2 / 5 ? litRowsTop : litRowsBottom)++;
                    break;
                }
        EXPECT_GT(litRowsBottom, litRowsTop);
    }
}

TEST(Icon, CornersSeeThroughAndTheMiddleIsOpaque) {
    for (int size : iconSizes()) {
        SCOPED_TRACE("size " + std::to_string(size));
        PaintedIcon icon(size);
        // The rounded corner's edge may just touch the corner pixel of the
        // smallest sizes with its anti-aliasing.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_LT(icon.at(x, y).a, 8) << "corner " << x << "," << y;
        EXPECT_EQ(icon.at(size / 2, size / 4).a, 255);
        EXPECT_EQ(icon.at(size / 2, size * 3 / 4).a, 255);
    }
}

TEST(Icon, SvgIsVectorOnlyAndSizedInPixels) {
    const std::vector<unsigned char> bytes = iconSvgBytes();
    const std::string svg(bytes.begin(), bytes.end());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"512px\" height=\"512px\""), std::string::npos);
    // cairo falls back to an embedded raster for what SVG cannot say; the
    // scalable icon must not carry one.
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    EXPECT_NE(svg.rfind("</svg>"), std::string::npos);
}

}  // namespace
}  // namespace mediagen

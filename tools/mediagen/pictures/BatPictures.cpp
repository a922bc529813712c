// The hovering bat and the swarm's smaller bat, drawn as shapes::bat.
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "pictures/Shapes.h"

#include <cmath>

namespace mediagen {

// The bat fills its picture: wings from edge to edge (3 pixels spare),
// lowered by their lift so the raised tips stay inside.
void drawBat(Canvas& canvas, double lift) {
    const double span = canvas.width - 6.0;
    shapes::bat(canvas.cr, canvas.width / 2.0, canvas.height * 0.5 + lift * span * 0.08, span, lift);
}

void paintBat(Canvas& canvas) { drawBat(canvas, 0.35); }
void paintFladder(Canvas& canvas) { drawBat(canvas, 0.8); }

}  // namespace mediagen

// Fonts by face name and point size, as the toolkit sees them. Internal to the platform.
#pragma once

#include <QFont>

namespace platform {

// The classic dialog faces map to DejaVu Sans Condensed, whose 8-point size gives the dialog base
// units of the classic 8-point user-interface font (6 x 13 pixels at 96 dots per inch). An empty
// face is the desktop's user-interface font; a point size of 0 keeps its size.
QFont ToQFont(const char* face, int pointSize, int weight);

}  // namespace platform

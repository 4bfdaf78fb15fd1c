/*
 * Builds a toolkit font from a face name, point size and weight, substituting an installed-style
 * family for the classic dialog faces and defaults for values out of range.
 */
#include "platform/user/QtFonts.h"

#include <QGuiApplication>

#include <strings.h>

namespace platform {

QFont ToQFont(const char* face, int pointSize, int weight)
{
    // No face: the desktop's own user-interface font, which the menu bar already uses.
    if (face == nullptr || *face == '\0') {
        QFont font = QGuiApplication::font();
        if (pointSize > 0) font.setPointSize(pointSize);
        return font;
    }
    static constexpr const char* kDialogFaces[] = {"MS Sans Serif", "MS Shell Dlg", "Helv", "System"};
    QString family = QString::fromUtf8(face != nullptr ? face : "");
    for (const char* dialogFace : kDialogFaces)
        if (strcasecmp(family.toUtf8().constData(), dialogFace) == 0) family = QStringLiteral("DejaVu Sans Condensed");
    QFont font(family);
    // Unlike the desktop font above, a named face has no size to keep, so 0 becomes 8 points.
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    font.setWeight(static_cast<QFont::Weight>(weight >= 100 && weight <= 900 ? weight : 400));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace platform

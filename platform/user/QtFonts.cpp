#include "platform/user/QtFonts.h"

#include <strings.h>

namespace platform {

QFont ToQFont(const char* face, int pointSize, int weight)
{
    static constexpr const char* kDialogFaces[] = {"MS Sans Serif", "MS Shell Dlg", "Helv", "System", ""};
    QString family = QString::fromUtf8(face != nullptr ? face : "");
    for (const char* dialogFace : kDialogFaces)
        if (strcasecmp(family.toUtf8().constData(), dialogFace) == 0) family = QStringLiteral("DejaVu Sans Condensed");
    QFont font(family);
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    font.setWeight(static_cast<QFont::Weight>(weight >= 100 && weight <= 900 ? weight : 400));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace platform

// Text measurement: the one place where GDI asks the toolkit, since glyph widths come from its fonts.
#include "platform/gdi/GdiObjects.h"
#include "platform/user/QtFonts.h"

#include <QFontMetrics>
#include <QString>

namespace platform::gdi {

SIZE MeasureText(const Font& font, const char* text, int count)
{
    const QFontMetrics metrics(platform::ToQFont(font.face.c_str(), font.pointSize, font.weight));
    const QString s = QString::fromUtf8(text, count);
    return SIZE{metrics.horizontalAdvance(s), metrics.height()};
}

}  // namespace platform::gdi

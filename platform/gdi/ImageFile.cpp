// PNG files through the toolkit's image writer.
#include "platform/gdi/ImageFile.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/user/Window.h"

#include <QImage>
#include <QString>

#include <cstring>

// Both branches end in the same PNG save; they differ only in how the QImage gets its pixels.
BOOL SaveBitmapAsPng(HBITMAP hBitmap, LPCSTR lpszFileName)
{
    const platform::gdi::Bitmap* bitmap = platform::gdi::FindBitmap(hBitmap);
    if (bitmap == nullptr || lpszFileName == nullptr) return FALSE;
    QImage image;
    if (bitmap->bitsPixel == kDisplayBitsPixel) {
        // Wraps the bitmap's own bits without copying them, so the bitmap must stay alive until
        // the save below is done.
        image = QImage(bitmap->bits.data(), bitmap->width, bitmap->height, bitmap->widthBytes, QImage::Format_RGB32);
    } else {
        // Monochrome rows (padded to 16 bits here, to 32 in the image), a set bit white.
        image = QImage(bitmap->width, bitmap->height, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // Copies only the bytes that hold pixels, which fit either padding: a width of 33 needs 5
        // bytes, in a bitmap row of 6 and an image row of 8.
        const int rowBytes = (bitmap->width + 7) / 8;
        for (int y = 0; y < bitmap->height; ++y)
            std::memcpy(image.scanLine(y), bitmap->bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap->widthBytes),
                        static_cast<std::size_t>(rowBytes));
    }
    return image.save(QString::fromUtf8(lpszFileName), "PNG") ? TRUE : FALSE;
}

BOOL SaveIconAsPng(HICON hIcon, int nSize, LPCSTR lpszFileName)
{
    const QImage image = platform::user::ImageOf(hIcon);
    // The null test comes first, so the remainder never divides by zero. A 32-pixel icon can
    // become 32 or 64 pixels, but not 48 or 16.
    if (image.isNull() || lpszFileName == nullptr || nSize <= 0 || image.width() != image.height() ||
        nSize % image.width() != 0)
        return FALSE;
    const QImage scaled = image.scaled(nSize, nSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.save(QString::fromUtf8(lpszFileName), "PNG") ? TRUE : FALSE;
}

// The resource registry, strings and icons.
#include "platform/user/Window.h"

#include "platform/Handles.h"
#include "platform/gdi/Gdi.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace platform {
namespace {

std::vector<ResourceModule>& Modules(ResourceOrder order)
{
    static std::vector<ResourceModule> program;
    static std::vector<ResourceModule> framework;
    return order == ResourceOrder::Program ? program : framework;
}

// Looks through the program's modules, then the framework's.
template <class Resource, class Select>
const Resource* Lookup(UINT id, Select select)
{
    for (const ResourceOrder order : {ResourceOrder::Program, ResourceOrder::Framework})
        for (const ResourceModule& module : Modules(order))
            for (const Resource& resource : select(module))
                if (resource.id == id) return &resource;
    return nullptr;
}

}  // namespace

void RegisterResources(const ResourceModule& module, ResourceOrder order) { Modules(order).push_back(module); }

const char* FindString(UINT id)
{
    const auto* s = Lookup<StringResource>(id, [](const ResourceModule& m) { return m.strings; });
    return s == nullptr ? nullptr : s->text;
}

const MenuResource* FindMenu(UINT id)
{
    return Lookup<MenuResource>(id, [](const ResourceModule& m) { return m.menus; });
}

const AcceleratorResource* FindAccelerators(UINT id)
{
    return Lookup<AcceleratorResource>(id, [](const ResourceModule& m) { return m.accelerators; });
}

const DialogTemplate* FindDialog(UINT id)
{
    const auto* d = Lookup<DialogResource>(id, [](const ResourceModule& m) { return m.dialogs; });
    return d == nullptr ? nullptr : d->dialog;
}

const IconResource* FindIcon(UINT id)
{
    return Lookup<IconResource>(id, [](const ResourceModule& m) { return m.icons; });
}

}  // namespace platform

namespace platform::user {
namespace {

// Icons keep their picture as an image, which needs no running toolkit to outlive.
struct IconRecord {
    QImage image;
};

HandleTable<IconRecord, HICON>& Icons()
{
    static HandleTable<IconRecord, HICON> table;
    return table;
}

std::uint32_t Le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Le16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// An icon file's largest picture of up to 24 bits, through the display's own bitmap conversion: the
// colour picture (the header's height counts it and the mask) with its 1-bit mask as transparency.
// The toolkit's image plugins cost more at start-up than the whole main window; a file this does
// not cover (compressed or 32-bit entries) is left to them.
QImage DecodeIcon(std::span<const BYTE> file)
{
    if (file.size() < 6 || Le16(file.data()) != 0 || Le16(file.data() + 2) != 1) return {};
    const std::size_t count = Le16(file.data() + 4);
    if (file.size() < 6 + 16 * count) return {};
    std::span<const BYTE> best;
    int bestWidth = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* entry = file.data() + 6 + 16 * i;
        const int width = entry[0] == 0 ? 256 : entry[0];
        const std::uint64_t size = Le32(entry + 8), offset = Le32(entry + 12);
        if (offset + size > file.size() || size < sizeof(BITMAPINFOHEADER) || width <= bestWidth) continue;
        best = file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
        bestWidth = width;
    }
    if (best.empty()) return {};
    BITMAPINFOHEADER h;
    std::memcpy(&h, best.data(), sizeof h);
    if (h.biSize != sizeof h || h.biCompression != BI_RGB || h.biBitCount > 24 || h.biWidth <= 0 || h.biWidth > 256 ||
        h.biHeight <= 0 || h.biHeight > 512 || h.biHeight % 2 != 0)
        return {};
    h.biHeight /= 2;
    h.biSizeImage = 0;
    const int width = h.biWidth, height = h.biHeight;
    const std::size_t colours = h.biBitCount <= 8 ? sizeof(RGBQUAD) * (h.biClrUsed != 0 ? h.biClrUsed : 1u << h.biBitCount) : 0;
    const std::size_t colourStride = ((static_cast<std::size_t>(width) * h.biBitCount + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t bitsAt = sizeof h + colours, maskAt = bitsAt + colourStride * static_cast<std::size_t>(height);
    if (maskAt + maskStride * static_cast<std::size_t>(height) > best.size()) return {};
    std::vector<BYTE> info(bitsAt);
    std::memcpy(info.data(), &h, sizeof h);
    std::memcpy(info.data() + sizeof h, best.data() + sizeof h, colours);

    const HDC screen = GetDC(nullptr);
    const HBITMAP bitmap = CreateDIBitmapBounded(screen, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                                 static_cast<DWORD>(info.size()), CBM_INIT, best.data() + bitsAt,
                                                 static_cast<DWORD>(maskAt - bitsAt), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (bitmap == nullptr) return {};
    QImage image(width, height, QImage::Format_ARGB32);
    const LONG bytes = static_cast<LONG>(image.sizeInBytes());
    const bool read = GetBitmapBits(bitmap, bytes, image.bits()) == bytes;
    DeleteObject(bitmap);
    if (!read) return {};
    // The display format is blue, green, red, 0, top row first; the mask's rows go bottom-up and a
    // set bit is transparent.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const BYTE* mask = best.data() + maskAt + maskStride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x)
            row[x] = (mask[x / 8] & (0x80 >> (x % 8))) != 0 ? 0 : (row[x] | 0xFF000000u);
    }
    return image;
}

QIcon IconOf(HICON icon)
{
    const IconRecord* r = Icons().Find(icon);
    return r == nullptr ? QIcon() : QIcon(QPixmap::fromImage(r->image));
}

QImage ImageOf(HICON icon)
{
    const IconRecord* r = Icons().Find(icon);
    return r == nullptr ? QImage() : r->image;
}

}  // namespace platform::user

using namespace platform::user;

int LoadString(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    const char* text = platform::FindString(uID);
    if (text == nullptr || lpBuffer == nullptr || cchBufferMax <= 0) return 0;
    const int n = std::min(static_cast<int>(std::strlen(text)), cchBufferMax - 1);
    std::memcpy(lpBuffer, text, static_cast<std::size_t>(n));
    lpBuffer[n] = '\0';
    return n;
}

HICON LoadIcon(HINSTANCE, LPCRESOURCE lpIconName)
{
    // Each resource is decoded once and its handle kept for the run, as shared icons are.
    static std::vector<std::pair<UINT, HICON>> loaded;
    for (const auto& [id, handle] : loaded)
        if (id == lpIconName) return handle;
    const IconResource* resource = platform::FindIcon(lpIconName);
    if (resource == nullptr) return nullptr;
    QImage image = DecodeIcon(resource->file);
    if (image.isNull() && !image.loadFromData(resource->file.data(), static_cast<int>(resource->file.size()), "ICO"))
        return nullptr;
    auto record = std::make_unique<IconRecord>();
    record->image = std::move(image);
    const HICON handle = Icons().Add(std::move(record));
    loaded.emplace_back(lpIconName, handle);
    return handle;
}

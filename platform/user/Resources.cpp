// The resource registry, strings and icons.
#include "platform/user/Window.h"

#include "platform/Handles.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstring>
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

}  // namespace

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
    QImage image;
    if (!image.loadFromData(resource->file.data(), static_cast<int>(resource->file.size()))) return nullptr;
    auto record = std::make_unique<IconRecord>();
    record->image = std::move(image);
    const HICON handle = Icons().Add(std::move(record));
    loaded.emplace_back(lpIconName, handle);
    return handle;
}

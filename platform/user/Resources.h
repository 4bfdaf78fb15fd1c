// Resources as plain constant data: string tables, menus, accelerator tables, dialog templates and
// icons. A module registers its tables once; lookups search the program's modules before the
// framework's, so a program can override a framework text.
#pragma once

#include "platform/Windows.h"

#include <span>

struct StringResource {
    UINT id;
    LPCSTR text;
};

struct MenuItemTemplate {
    LPCSTR text = nullptr;  // null for a separator
    UINT id = 0;
    std::span<const MenuItemTemplate> popup{};  // non-empty for a popup

    static constexpr MenuItemTemplate Item(LPCSTR text, UINT id) { return {text, id, {}}; }
    static constexpr MenuItemTemplate Separator() { return {nullptr, 0, {}}; }
    static constexpr MenuItemTemplate Popup(LPCSTR text, std::span<const MenuItemTemplate> items)
    {
        return {text, 0, items};
    }
};

struct MenuResource {
    UINT id;
    std::span<const MenuItemTemplate> items;
};

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct AcceleratorResource {
    UINT id;
    std::span<const ACCEL> entries;
};

// One control of a dialog template. The class is one of the predefined class names; for an icon
// control (SS_ICON) the icon resource number is given in place of a text.
struct DialogItemTemplate {
    LPCSTR windowClass;
    int id;
    LPCSTR text;
    int x, y, cx, cy;
    DWORD style;
    UINT icon = 0;
};

struct DialogTemplate {
    DWORD style;
    int x, y, cx, cy;
    LPCSTR caption;
    LPCSTR fontName;
    int pointSize;
    std::span<const DialogItemTemplate> items;
};

struct DialogResource {
    UINT id;
    const DialogTemplate* dialog;
};

// An icon is the bytes of an icon (.ico) file.
struct IconResource {
    UINT id;
    std::span<const unsigned char> file;
};

struct ResourceModule {
    std::span<const StringResource> strings{};
    std::span<const MenuResource> menus{};
    std::span<const AcceleratorResource> accelerators{};
    std::span<const DialogResource> dialogs{};
    std::span<const IconResource> icons{};
};

namespace platform {

enum class ResourceOrder { Program, Framework };

// Registers a module for the whole run; the module's tables must outlive the program.
void RegisterResources(const ResourceModule& module, ResourceOrder order);

const char* FindString(UINT id);
const MenuResource* FindMenu(UINT id);
const AcceleratorResource* FindAccelerators(UINT id);
const DialogTemplate* FindDialog(UINT id);
const IconResource* FindIcon(UINT id);

// Keeps a module registered for as long as the object lives (a static object lives for the run).
struct ResourceRegistration {
    ResourceRegistration(const ResourceModule& module, ResourceOrder order) { RegisterResources(module, order); }
};

}  // namespace platform

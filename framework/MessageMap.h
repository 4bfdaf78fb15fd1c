// Message tables: each class has a static table of entries chained to its base class's table. An
// entry binds a window message, a command or a control notification to a member function through a
// thunk generated from the member function's own type, so a handler of the wrong signature does not
// compile.
#pragma once

#include "platform/Windows.h"

#include <span>
#include <type_traits>

class CCmdTarget;
class CCmdUI;

inline constexpr UINT CN_COMMAND = 0;
inline constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFF;

struct MessageEntry {
    UINT message = 0;  // the window message; WM_COMMAND for commands, command UI and notifications
    UINT code = 0;     // WM_COMMAND: the notification code, CN_COMMAND for a command
    UINT id = 0;       // WM_COMMAND: the first command or control id of the entry
    UINT lastId = 0;   // WM_COMMAND: the last id
    LRESULT (*invoke)(CCmdTarget& target, WPARAM wParam, LPARAM lParam) = nullptr;
};

struct MessageMap {
    const MessageMap* base = nullptr;
    std::span<const MessageEntry> entries{};

    // The first matching entry of this table or of its bases.
    const MessageEntry* Find(UINT message, UINT code, UINT id) const
    {
        for (const MessageMap* map = this; map != nullptr; map = map->base)
            for (const MessageEntry& e : map->entries)
                if (e.message == message && (message != WM_COMMAND || (e.code == code && id >= e.id && id <= e.lastId)))
                    return &e;
        return nullptr;
    }
};

namespace afx::detail {

template <class>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Class = C;
    using Function = F;
};

template <auto Handler>
using HandlerClass = typename MemberOf<decltype(Handler)>::Class;
template <auto Handler>
using HandlerFunction = typename MemberOf<decltype(Handler)>::Function;

template <auto Handler>
HandlerClass<Handler>& Target(CCmdTarget& target)
{
    static_assert(std::is_base_of_v<CCmdTarget, HandlerClass<Handler>>, "handlers belong to command targets");
    return static_cast<HandlerClass<Handler>&>(target);
}

template <auto Handler>
LRESULT InvokeCommand(CCmdTarget& target, WPARAM, LPARAM)
{
    (Target<Handler>(target).*Handler)();
    return 0;
}

template <auto Handler>
LRESULT InvokeCommandUI(CCmdTarget& target, WPARAM, LPARAM lParam)
{
    (Target<Handler>(target).*Handler)(reinterpret_cast<CCmdUI*>(lParam));
    return 0;
}

template <auto Handler>
LRESULT InvokeMessage(CCmdTarget& target, WPARAM wParam, LPARAM lParam)
{
    return (Target<Handler>(target).*Handler)(wParam, lParam);
}

}  // namespace afx::detail

// The entry makers, used as on::Command<&CView::OnSave>(ID_SAVE) and so on.
namespace on {

// A command (menu item, accelerator, button): void Handler().
template <auto Handler>
constexpr MessageEntry Command(UINT id)
{
    static_assert(std::is_same_v<afx::detail::HandlerFunction<Handler>, void()>, "command handlers are void()");
    return MessageEntry{WM_COMMAND, CN_COMMAND, id, id, &afx::detail::InvokeCommand<Handler>};
}

// The state of a command's user interface: void Handler(CCmdUI*).
template <auto Handler>
constexpr MessageEntry UpdateUI(UINT id)
{
    static_assert(std::is_same_v<afx::detail::HandlerFunction<Handler>, void(CCmdUI*)>, "update handlers are void(CCmdUI*)");
    return MessageEntry{WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, &afx::detail::InvokeCommandUI<Handler>};
}

// A control's notification (code) from control id: void Handler().
template <auto Handler>
constexpr MessageEntry Notify(UINT code, UINT id)
{
    static_assert(std::is_same_v<afx::detail::HandlerFunction<Handler>, void()>, "notification handlers are void()");
    return MessageEntry{WM_COMMAND, code, id, id, &afx::detail::InvokeCommand<Handler>};
}

// Any message with its raw parameters: LRESULT Handler(WPARAM, LPARAM).
template <UINT Msg, auto Handler>
constexpr MessageEntry Raw()
{
    static_assert(std::is_same_v<afx::detail::HandlerFunction<Handler>, LRESULT(WPARAM, LPARAM)>,
                  "message handlers are LRESULT(WPARAM, LPARAM)");
    return MessageEntry{Msg, 0, 0, 0, &afx::detail::InvokeMessage<Handler>};
}

}  // namespace on

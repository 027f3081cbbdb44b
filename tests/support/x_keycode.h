// The keycode an X server's keyboard map gives a keysym, for input sent
// through its XTEST extension as a keyboard's own.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace testenv {

// The first keycode whose keysyms hold `keysym` (from X11/keysymdef.h); 0 when none.
inline xcb_keycode_t KeycodeOf(xcb_connection_t* c, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr),
        &std::free);
    if (!map || map->keysyms_per_keycode == 0) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int n = xcb_get_keyboard_mapping_keysyms_length(map.get());
    for (int i = 0; i < n; ++i)
        if (syms[i] == keysym) return xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
    return 0;
}

}  // namespace testenv

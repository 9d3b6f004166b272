// SHIFT-PrtSc on the stand-in PC: the request that the print-screen service receives for what
// the display shows, a text screen or a graphics screen, and the interrupt it raises.
#pragma once

#include "platform/graphics/graphics_screen.h"
#include "platform/machine/settings.h"
#include "platform/machine/text_screen.h"
#include "platform/print_screen/print_screen_request.h"
#include "platform/print_screen/rendezvous.h"

namespace zenqaro {

// The video modes the BIOS reports for the screens: 3 for the text screen, 6 for the 640x200
// two-colour screen, 16 for the 640x350 one and 7 for the monochrome adapter (whose BIOS knows
// only its text mode). The request carries the graphics screen's dots and the text written on
// it, or the text screen's rows.
PrintScreenRequest print_screen_request_for(const TextScreen& text, const GraphicsScreen* shown);

// Raises the print-screen request, as SHIFT-PrtSc does: a live handler at this user's
// rendezvous gets it and answers when it is done; with no handler there the BIOS's own
// print-screen prints the text screen on the printer of the settings, in this process. While
// it waits, Ctrl-C on the terminal raises SIGINT, which ends the program.
PrintScreenResult raise_print_screen(const PrintScreenRequest& request,
                                     const PlatformSettings& settings);
PrintScreenResult raise_print_screen(const PrintScreenRequest& request,
                                     const PlatformSettings& settings,
                                     const Rendezvous& rendezvous);

// Raises the request for what the display shows and waits until it has been answered
// (grdump's dump, or the BIOS's own print of the text).
PrintScreenResult press_print_screen(const TextScreen& text, const GraphicsScreen* shown,
                                     const PlatformSettings& settings);

}  // namespace zenqaro

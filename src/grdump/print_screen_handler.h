// grdump's print-screen handler: guarded by the print-screen status byte, it dumps the CGA
// graphics screens and passes every other screen on to the handler that held the vector
// before it.
#pragma once

#include <functional>

#include "platform/print_screen/bios_print_screen.h"

namespace zenqaro::grdump {

// The handler grdump chains to for the modes it does not dump; it is called with the status
// byte already back at 0, as the previous handler expects to find it.
using PreviousHandler = std::function<PrintScreenResult()>;

// One print-screen request: when a dump is in progress (status byte 1) it is ignored; otherwise
// the byte is set to 1, the mode read, and a CGA graphics screen dumped, or, for any other mode,
// the byte set back to 0 and the previous handler called. The byte is 0 again at the end, also
// when the printer stopped the dump.
PrintScreenResult handle_print_screen(const VideoBios& video, PrinterBios& printer,
                                      PrintScreenStatus& status, const PreviousHandler& previous);

}  // namespace zenqaro::grdump

// The stand-in PC's command interpreter: the user's shell, with the terminal handed over.
#pragma once

#include "platform/machine/front_end.h"

namespace zenqaro {

// Runs the user's command interpreter ($SHELL, else /bin/sh) interactively with the terminal
// handed over (FrontEnd::suspend, then resume), and waits until the user leaves it; CTRL-C
// belongs to the shell meanwhile. The shell leads a process group of its own, which is the
// terminal's foreground while it runs (when the terminal's foreground was the program's), and
// the program takes the foreground back when it ends. A signal that ends the program meanwhile
// ends the shell's group and gives the foreground back to the program's group (signal_rescue.h).
// Returns false when it cannot be started. When standard input is not a terminal the shell
// reads nothing (and so returns at once), so that scripted answers stay with the program.
bool run_shell(FrontEnd& front_end);

}  // namespace zenqaro

// The terminal's changes of size (SIGWINCH) noted for the wait for a key, so that one that comes
// just before the terminal's library blocks in its read is not left until the next key.
#pragma once

namespace zenqaro {

// Puts the note in front of the terminal library's own handler, once the library has installed
// it (newterm); the library's handler still runs.
void note_resizes();
// Gives the library its handler back.
void stop_noting_resizes();
// Whether a change of size came since forget_resize.
bool resize_arrived();
void forget_resize();

}  // namespace zenqaro

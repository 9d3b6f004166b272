// A header of the stand-in PC outside its rooms: the layer check must refuse it.
#pragma once
#include "platform/machine/text_screen.h"

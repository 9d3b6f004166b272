// A device that reaches up into a front end of the display: the layer check must refuse it.
#pragma once
#include "platform/machine/errors.h"
#include "platform/display/terminal.h"

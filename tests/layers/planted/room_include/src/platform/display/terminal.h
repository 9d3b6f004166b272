#pragma once
#include "platform/devices/printer.h"
#include "platform/graphics/graphics_screen.h"

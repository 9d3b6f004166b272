// A shared part that reaches up into the program: the layer check must refuse it.
#pragma once
#include "platform/machine/machine.h"
#include "program/program.h"

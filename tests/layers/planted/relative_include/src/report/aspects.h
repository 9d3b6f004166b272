// A report part that reaches the program by a relative path: the layer check must refuse it.
#pragma once
#include "../program/program.h"

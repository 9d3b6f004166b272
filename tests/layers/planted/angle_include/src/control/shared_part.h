// A shared part that reaches up into the program through an angle-bracket include: the layer check
// must refuse it. The system's headers beside it pass.
#pragma once
#include <sys/stat.h>
#include <vector>
#include <platform/machine/machine.h>
#include <program/program.h>

#pragma once
#include <control/shared_part.h>

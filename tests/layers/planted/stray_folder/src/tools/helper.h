// A folder the layers do not know: the layer check must refuse it.
#pragma once
#include "control/chart_state.h"

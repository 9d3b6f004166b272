// The place a chart is cast for, when the user names one (zenqaro --place): its gazetteer entry
// and its zone's rules, which give the zone at the chart's local date and time.
#pragma once

#include "place/gazetteer.h"
#include "place/zone_rules.h"

namespace zenqaro {

struct ChartPlace {
  GazetteerPlace place;
  ZoneRules zone;
};

}  // namespace zenqaro

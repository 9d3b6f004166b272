#include "ephemeris/houses.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "control/basic_math.h"

namespace zenqaro {

namespace {

// The polar angle of (x, y), 0..2*PI: atan(y/x), plus PI when that is negative, plus another
// PI when y is negative. On the y axis and on the negative x axis the limits are taken.
double polar_angle(double x, double y) {
  if (x == 0) return y < 0 ? 3 * PI / 2 : PI / 2;
  if (y == 0) return x < 0 ? PI : 0;
  double a = std::atan(y / x);
  if (a < 0) a += PI;
  if (y < 0) a += PI;
  return a;
}

double degrees_of(double x, double y) { return mod_360(rad_to_deg(polar_angle(x, y))); }

// The ecliptic of the chart's obliquity.
struct Ecliptic {
  double cos_e, sin_e;
  explicit Ecliptic(double obliquity) : cos_e(std::cos(obliquity)), sin_e(std::sin(obliquity)) {}
  // The ecliptic longitude (degrees) of the point with oblique ascension X (radians) under
  // the pole whose height has the tangent `pole_tangent`.
  double cusp_of(double X, double pole_tangent) const {
    return degrees_of(std::cos(X) * cos_e - pole_tangent * sin_e, std::sin(X));
  }
};

// Latitude of the angles: whole degrees plus the minutes rounded to a whole minute.
double angle_latitude(const ChartState& chart) {
  const double degrees = hm_to_decimal_rounded(chart.latitude_ddmm);
  return deg_to_rad(chart.latitude_side == "SOUTH" ? -degrees : degrees);
}

// Latitude of the cusps: whole degrees plus the minutes as typed.
double house_latitude(const ChartState& chart) {
  const double degrees =
      chart.latitude_whole + (chart.latitude_ddmm - INT(chart.latitude_ddmm)) * 100 / 60;
  return deg_to_rad(chart.latitude_side == "SOUTH" ? -degrees : degrees);
}

}  // namespace

double obliquity_of(double centuries_1900) {
  return deg_to_rad(23.4522944 - sp(0.0130125) * centuries_1900);
}

double midheaven_of(double ramc, double obliquity) {
  const Rect meridian = polar_to_rect(1, ramc);
  return mod_360(rad_to_deg(rect_to_polar(meridian.x * std::cos(obliquity), meridian.y).a));
}

double ascendant_of(double ramc, double obliquity, double latitude) {
  // The zenith in equatorial coordinates, turned to the ecliptic: its ecliptic longitude is
  // the nonagesimal, 90 degrees before the ascendant.
  const Rect zenith = polar_to_rect(std::cos(latitude), ramc);
  const Polar yz = rect_to_polar(zenith.y, std::sin(latitude));
  const Rect turned = polar_to_rect(yz.r, yz.a - obliquity);
  const double nonagesimal = rad_to_deg(rect_to_polar(zenith.x, turned.x).a);
  return mod_360(nonagesimal + 90);
}

HouseCircle regiomontanus_cusps(double ramc, double obliquity, double latitude) {
  HouseCircle cusps{};
  const Ecliptic ecliptic(obliquity);
  const double t = std::tan(latitude);
  for (int i = 1; i <= 12; ++i) {
    const double A = 30 * i + 60;
    const double F = ramc + deg_to_rad(A);
    cusps[i] = ecliptic.cusp_of(F, sin_deg(A) * t);
  }
  return cusps;
}

std::optional<HouseCircle> koch_cusps(double ramc, double obliquity, double latitude) {
  // The ascensional difference of the midheaven degree.
  const double v = std::sin(ramc) * std::tan(latitude) * std::tan(obliquity);
  if (!(std::fabs(v) <= 1)) return std::nullopt;
  const double D = rad_to_deg(arc_sin(v));
  const double t = std::tan(latitude);
  const Ecliptic ecliptic(obliquity);
  HouseCircle cusps{};
  for (int i = 1; i <= 12; ++i) {
    const double A = mod_360(30 * i + 60);
    const bool eastern = A < 180;
    const double k = eastern ? A / 90 - 1 : A / 90 - 3;
    const double X = deg_to_rad(mod_360(rad_to_deg(ramc) + A + D * k));
    cusps[i] = ecliptic.cusp_of(X, eastern ? t : -t);
  }
  return cusps;
}

namespace {

// The semi-arc that a Placidus intermediate cusp divides: above the horizon for the 11th and
// 12th, below it for the 2nd and 3rd.
enum class SemiArc { diurnal, nocturnal };

// One Placidus semi-arc iteration from the start value R0 (radians): the point whose semi-arc
// is divided by `divisor`. It is advanced a round at a time so that the four cusps'
// iterations, independent of each other, can run side by side.
class SemiArcIteration {
 public:
  SemiArcIteration(double R0, double divisor, SemiArc side, double ramc, double obliquity,
                   double latitude)
      : R_(R0),
        divisor_(divisor),
        diurnal_(side == SemiArc::diurnal),
        ramc_(ramc),
        k_((diurnal_ ? -1 : 1) * std::tan(obliquity) * std::tan(latitude)) {}

  bool running() const { return !converged_ && !undefined_ && rounds_ < kRoundLimit; }
  bool undefined() const { return undefined_; }
  int rounds() const { return rounds_; }
  double R() const { return R_; }

  void step() {
    ++rounds_;
    const double c = std::sin(R_) * k_;
    if (!(std::fabs(c) <= 1)) {
      undefined_ = true;
      return;
    }
    // The arc cosine as atan(sqrt(1 - c^2) / c), plus PI when negative: std::acos gives the
    // same angle faster, and for a negative c the chart formulas' PI stands in for pi.
    double A = std::acos(c);
    if (c < 0) A += PI - std::numbers::pi;
    const double next = diurnal_ ? ramc_ + A / divisor_ : ramc_ + (PI - A / divisor_);
    converged_ = std::fabs(next - R_) < kConvergence;
    R_ = next;
  }

 private:
  // Iterated until two successive values agree to 1e-12 radian; ten rounds, as once used,
  // leave the cusps up to a quarter of a degree off at high latitudes.
  static constexpr double kConvergence = 1e-12;
  static constexpr int kRoundLimit = 1000;
  double R_;
  double divisor_;
  bool diurnal_;
  double ramc_;
  double k_;  // s * tan(obliquity) * tan(latitude), s = -1 diurnal, +1 nocturnal
  int rounds_ = 0;
  bool converged_ = false;
  bool undefined_ = false;
};

// The ecliptic longitude (degrees) of the point with right ascension R on the ecliptic.
double longitude_of_right_ascension(double R, double obliquity) {
  double lambda = std::atan(std::tan(R) / std::cos(obliquity));
  if (lambda < 0) lambda += PI;
  if (std::sin(R) < 0) lambda += PI;
  return rad_to_deg(lambda);
}

}  // namespace

std::optional<HouseCircle> placidus_cusps(double ramc, double obliquity, double latitude,
                                          double ascendant, double midheaven, int* most_rounds) {
  // The semi-arcs need a latitude off the equator.
  const double phi = latitude == 0 ? -sp(0.00001) : latitude;
  const auto start = [&](double offset_degrees, double divisor, SemiArc side) {
    return SemiArcIteration(ramc + deg_to_rad(offset_degrees), divisor, side, ramc, obliquity,
                            phi);
  };
  std::array<SemiArcIteration, 4> points{
      start(30, 3, SemiArc::diurnal),     // 11th
      start(60, 1.5, SemiArc::diurnal),   // 12th
      start(120, 1.5, SemiArc::nocturnal),  // 2nd
      start(150, 3, SemiArc::nocturnal),  // 3rd
  };
  for (bool any = true; any;) {
    any = false;
    for (SemiArcIteration& p : points) {
      if (p.running()) {
        p.step();
        any = true;
      }
    }
  }
  for (const SemiArcIteration& p : points) {
    if (p.undefined()) return std::nullopt;
  }
  if (most_rounds != nullptr) {
    *most_rounds = 0;
    for (const SemiArcIteration& p : points) *most_rounds = std::max(*most_rounds, p.rounds());
  }
  const auto longitude = [&](int k) {
    return longitude_of_right_ascension(points[k].R(), obliquity);
  };

  HouseCircle cusps{};
  cusps[1] = mod_360(ascendant);
  cusps[2] = longitude(2);
  cusps[3] = longitude(3);
  cusps[4] = mod_360(midheaven + 180);
  cusps[5] = mod_360(longitude(0) + 180);
  cusps[6] = mod_360(longitude(1) + 180);
  for (size_t i = 1; i <= 12; ++i) {
    cusps[i] = mod_360(cusps[i]);
    if (i > 6) cusps[i] = mod_360(cusps[i - 6] + 180);
  }
  return cusps;
}

void compute_angles(ChartState& chart) {
  chart.obliquity = obliquity_of(chart.centuries_1900);
  chart.midheaven = midheaven_of(chart.ramc, chart.obliquity);
  chart.ascendant = ascendant_of(chart.ramc, chart.obliquity, angle_latitude(chart));
}

bool compute_house_cusps(ChartState& chart) {
  const double ramc = chart.ramc, eps = chart.obliquity, phi = house_latitude(chart);
  std::optional<HouseCircle> cusps;
  bool fell_back = false;
  if (chart.house_system == HouseSystem::kPlacidus) {
    cusps = placidus_cusps(ramc, eps, phi, chart.ascendant, chart.midheaven);
    fell_back = !cusps;
  } else if (chart.house_system == HouseSystem::kKoch) {
    cusps = koch_cusps(ramc, eps, phi);
    fell_back = !cusps;
  }
  if (!cusps) cusps = regiomontanus_cusps(ramc, eps, phi);
  if (fell_back) chart.house_system = HouseSystem::kRegiomontanus;

  // The cusps in house order go into the chart's slot order, which starts at the 10th house.
  const HouseCircle& cusp_by_house = *cusps;
  for (size_t i = 1; i <= 9; ++i) chart.house_cusp[i + 3] = cusp_by_house[i];
  for (size_t i = 10; i <= 12; ++i) chart.house_cusp[i - 9] = cusp_by_house[i];
  for (size_t i = 1; i <= 12; ++i) {
    if (chart.house_cusp[i] > 360) chart.house_cusp[i] -= 360;
    if (chart.house_cusp[i] < 0) chart.house_cusp[i] += 360;
  }
  return fell_back;
}

}  // namespace zenqaro

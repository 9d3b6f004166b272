#include "ephemeris/planets.h"

#include <array>
#include <cmath>
#include <numbers>

#include "control/basic_math.h"
#include "control/chart_state.h"
#include "ephemeris/jupiter_saturn_series.h"
#include "ephemeris/rotation.h"

namespace zenqaro {

namespace {

double cos_deg(double x) { return std::cos(deg_to_rad(x)); }
double atan_deg(double x) { return rad_to_deg(std::atan(x)); }

// A linear element c0 + c1*T and a cubic one c0 + c1*T + c2*T^2 + c3*T^3.
struct Linear {
  double c0, c1;
  double at(double T) const { return c0 + c1 * T; }
};
struct Cubic {
  double c0, c1, c2, c3;
  double at(double T) const { return c0 + c1 * T + c2 * T * T + c3 * T * T * T; }
};

// Inner table, epoch J2000: a (AU); e, i, node, longitude of perihelion, mean anomaly.
struct InnerEntry {
  double a;
  Linear e, i, node, perihelion_longitude, mean_anomaly;
};

constexpr std::array<InnerEntry, 4> kInnerElementTable{{
    {1.000000031, {.016709, -.000042}, {0, 0}, {0, 0}, {102.94, 1.7192}, {357.5256, 35999.0498}},
    {.387099, {.205634, .00002}, {7.0048, .0019}, {48.331, 1.185}, {77.4552, 1.5555},
     {174.7947, 149472.5153}},
    {.723332, {.006773, -.000048}, {3.3946, .001}, {76.68, .9}, {131.5718, 1.408},
     {50.4071, 58517.8039}},
    {1.523692, {.093405, .000092}, {1.8496, -.0007}, {49.557, .771}, {336.059, 1.8408},
     {19.3879, 19139.8585}},
}};

// Outer table, epoch 1900: mean longitude, a (AU), e, i, argument of perihelion, node.
struct OuterEntry {
  Cubic L;
  double a;
  Cubic e, i, perihelion_argument, node;
};

constexpr std::array<OuterEntry, 6> kOuterElementTable{{
    // Earth (the L row is the Sun's mean longitude)
    {{279.696678, 36000.768925, .0003025, 0},
     1.0000002,
     {.01675104, -.0000418, -.000000126, 0},
     {0, 0, 0, 0},
     {101.22085, 1.71917, .0004525, .0000033},
     {0, 0, 0, 0}},
    // Jupiter
    {{238.049257, 3036.301986, .0003347, -.00000165},
     5.202561,
     {.04833475, .00016418, -.0000004676, -.0000000017},
     {1.308736, -.0056961, .0000039, 0},
     {273.277558, .5994317, .00070405, .00000508},
     {99.443414, 1.01053, .00035222, -.00000851}},
    // Saturn
    {{266.564377, 1223.509884, .0003245, -.0000058},
     9.554747,
     {.05589232, -.0003455, -.000000728, .00000000074},
     {2.492519, -.0039189, -.00001549, .00000004},
     {338.3078, 1.0852207, .00097854, .00000992},
     {112.790414, .8731951, -.00015218, -.00000531}},
    // Uranus
    {{244.19747, 429.863546, .000316, -.0000006},
     19.21814,
     {.0463444, -.00002658, .000000077, 0},
     {.772464, .0006253, .0000395, 0},
     {98.071581, .985765, -.0010745, -.00000061},
     {73.477111, .4986678, .0013117, 0}},
    // Neptune
    {{84.457994, 219.885914, .0003205, -.0000006},
     30.10957,
     {.00899704, .00000633, -.000000002, 0},
     {1.779242, -.0095436, -.0000091, 0},
     {276.045975, .3256394, .00014095, .000004113},
     {130.681389, 1.0989350, .00024987, -.000004718}},
    // Pluto (its orbit is replaced by the series)
    {{224.1218863, 1.6412602, 0, 0},
     39.53903455,
     {.24466616, -.0033076, 0, 0},
     {17.1507245, -0.00067869, 0, 0},
     {14.9591099, 145.8061092, 0, 0},
     {110.287871, 1.343821, 0, 0}},
}};

// The spherical longitude (degrees, 0..360) of a direction (x, y, z).
double longitude_of(double x, double y) {
  if (x == 0 && y == 0) return 0;
  const double rho = std::sqrt(x * x + y * y);
  const double L2 = 2 * atan_deg(y / (std::fabs(x) + rho));
  if (x < 0) return 180 - L2;
  return y >= 0 ? L2 : L2 + 360;
}

// Apply a correction of the mean longitude (A), perihelion (D, as D/e), eccentricity (B)
// and semi-major axis (C, kilometres) with e the unperturbed eccentricity.
void perturb(OrbitElements& el, double mean_anomaly, double A, double D, double B, double C) {
  const double e = el.e;
  el.mean_anomaly = mean_anomaly + A - D / e;
  el.perihelion_argument += D / e;
  el.e = e + B;
  el.a += C;
}

// The sines and cosines that the Uranus and Neptune perturbations take, the multiples and
// sums built from each argument's rotation taken once.
struct UranusAngles {
  Rotation H, H2, W, S_eta, S2_eta, S_theta3, zeta, eta, theta, theta2, theta3;
};
UranusAngles uranus_angles(double H, double W, double S, double zeta, double eta, double theta) {
  const auto of = [](double x) { return Rotation::of_degrees(x); };
  const RotationMultiples<2> h(H);
  const RotationMultiples<3> t(theta);
  const Rotation s = of(S), e = of(eta);
  return UranusAngles{h[1], h[2], of(W), s * e, s * s * e, s * t[3], of(zeta), e,
                      t[1], t[2], t[3]};
}

struct NeptuneAngles {
  Rotation H, H2, zeta, eta, theta2, G;
};
NeptuneAngles neptune_angles(double H, double G, double zeta, double eta, double theta) {
  const auto of = [](double x) { return Rotation::of_degrees(x); };
  const RotationMultiples<2> h(H);
  const RotationMultiples<2> t(theta);
  return NeptuneAngles{h[1], h[2], of(zeta), of(eta), t[2], of(G)};
}

struct LongitudeCorrection {
  OrbitElements elements;
  double correction;  // degrees, added to the geocentric longitude
};

// Uranus and Neptune: perturbations in the argument H = 2G - S.
LongitudeCorrection perturbed_uranus(OrbitElements el, double T, const OuterArguments& c) {
  const double nu = c.nu;
  const double G = sp(83.76922) + sp(218.4901) * T;
  const double H = 2 * G - c.S;
  const double zeta = c.S - c.P, eta = c.S - c.Q, theta = G - c.S;
  const UranusAngles a = uranus_angles(H, c.W, c.S, zeta, eta, theta);
  const double M0 = sp(72.64878) + 428.37911 * T + sp(0.000079) * T * T;
  const double A = (sp(0.864319) - sp(0.001583) * nu) * a.H.sin +
                   (sp(0.082222) - sp(0.006833) * nu) * a.H.cos + sp(0.036017) * a.H2.sin -
                   sp(0.003019) * a.H2.cos + sp(0.008122) * a.W.sin;
  const double D = sp(0.120303) * a.H.sin + (sp(0.019472) - sp(0.000947) * nu) * a.H.cos +
                   sp(0.006197) * a.H2.sin;
  const double B = ((163 * nu - 3349) * a.H.sin + 20981 * a.H.cos + 1311 * a.H2.cos) * 1e-7;
  const double C = sp(-0.003825) * a.H.cos;
  const double correction =
      (sp(0.010122) - sp(0.000988) * nu) * a.S_eta.sin +
      (sp(-0.038581) + sp(0.002031) * nu - sp(0.00191) * nu * nu) * a.S_eta.cos +
      (sp(0.034964) - sp(0.001038) * nu + sp(0.000868) * nu * nu) * a.S2_eta.cos +
      sp(0.005594) * a.S_theta3.sin - sp(0.014808) * a.zeta.sin - sp(0.005794) * a.eta.sin +
      sp(0.002347) * a.eta.cos + sp(0.009872) * a.theta.sin + sp(0.008803) * a.theta2.sin -
      sp(0.004308) * a.theta3.sin;
  perturb(el, M0, A, D, B, C * kAstronomicalUnit);
  return LongitudeCorrection{el, correction};
}

LongitudeCorrection perturbed_neptune(OrbitElements el, double T, const OuterArguments& c) {
  const double nu = c.nu;
  const double G = sp(83.76922) + sp(218.4901) * T;
  const double H = 2 * G - c.S;
  const double zeta = G - c.P, eta = G - c.Q, theta = G - c.S;
  const NeptuneAngles a = neptune_angles(H, G, zeta, eta, theta);
  const double M0 = sp(37.73063) + 218.46134 * T - sp(0.00007) * T * T;
  const double A = (sp(-0.589833) + sp(0.001089) * nu) * a.H.sin +
                   (sp(-0.056094) + sp(0.004658) * nu) * a.H.cos - sp(0.024286) * a.H2.sin;
  const double D = sp(0.024039) * a.H.sin - sp(0.025303) * a.H.cos + sp(0.006206) * a.H2.sin -
                   sp(0.005992) * a.H2.cos;
  const double B =
      (4389 * a.H.sin + 1129 * a.H2.sin + 4262 * a.H.cos + 1089 * a.H2.cos) * 1e-7;
  const double C = (-817 * a.H.sin + 8189 * a.H.cos + 781 * a.H2.cos) * 1e-6;
  const double correction = sp(-0.009556) * a.zeta.sin - sp(0.005178) * a.eta.sin +
                            sp(0.002572) * a.theta2.sin - sp(0.002972) * a.theta2.cos * a.G.sin -
                            sp(0.002833) * a.theta2.sin * a.G.cos;
  perturb(el, M0, A, D, B, C * kAstronomicalUnit);
  return LongitudeCorrection{el, correction};
}

HeliocentricVector rectangular_of(const HeliocentricPosition& p) {
  const Rotation l = Rotation::of_degrees(p.l), b = Rotation::of_degrees(p.b);
  return HeliocentricVector{b.cos * p.r * l.cos, b.cos * p.r * l.sin, b.sin * p.r};
}

}  // namespace

OrbitElements perturbed_by_series(OrbitElements el, const ElementPerturbation& p) {
  perturb(el, el.mean_anomaly, p.A, p.D, p.B * 1e-7, p.C * 1e-6 * kAstronomicalUnit);
  return el;
}

// The geocentric longitude of a planet, seen from the Earth.
double geocentric_longitude(const HeliocentricVector& planet, const HeliocentricVector& earth) {
  return longitude_of(planet.x - earth.x, planet.y - earth.y);
}

// The heliocentric position of an orbit as a vector (kilometres): the direction in the
// orbit's frame, turned by the node.
HeliocentricVector heliocentric_vector(const OrbitElements& el) {
  const double e = el.e;
  const double E = solve_kepler(el.mean_anomaly, e).eccentric_anomaly;
  const double r = el.a * (1 - e * cos_deg(E));
  const double v = mod_360(2 * atan_deg(std::tan(PI * E / 360) * std::sqrt((1 + e) / (1 - e))));
  const Rotation u = Rotation::of_degrees(el.perihelion_argument + v);
  const Rotation i = Rotation::of_degrees(el.i);
  const Rotation node = Rotation::of_degrees(el.node);
  double x = u.cos, y = u.sin * i.cos;
  const double z = u.sin * i.sin;
  // The chart's heliocentric longitudes are those of the spherical longitude in degrees, which
  // writes the half and the full turn as 180 and 360 degrees and takes them to radians with the
  // chart formulas' PI: left of the y axis its direction falls short of the true one by pi - PI,
  // below the x axis on the right by twice that. The vector is given the same small turn, so
  // that the chart's longitudes stay what they are to the last bit.
  constexpr double kShortfall = PI - std::numbers::pi;
  const double turn = x < 0 ? kShortfall : (y < 0 ? 2 * kShortfall : 0);
  const double turned_x = x - y * turn;
  y += x * turn;
  x = turned_x;
  return HeliocentricVector{r * (x * node.cos - y * node.sin), r * (x * node.sin + y * node.cos), r * z};
}

KeplerSolution solve_kepler(double mean_anomaly, double eccentricity) {
  const double M = mean_anomaly, e = eccentricity;
  const double e_degrees = e * (180 / PI);
  // Newton's method converges within a few rounds for every eccentricity of the tables; the
  // bound only keeps a nonsensical input from looping for ever.
  constexpr int kRoundLimit = 1000;
  double E = M;
  for (int round = 1;; ++round) {
    const double next = E - (M - E + e_degrees * sin_deg(E)) / (e * cos_deg(E) - 1);
    if (std::fabs(next - E) < sp(1E-07) || round == kRoundLimit) return KeplerSolution{next, round};
    E = next;
  }
}

OrbitElements inner_elements(InnerBody body, double T) {
  const InnerEntry& entry = kInnerElementTable[static_cast<size_t>(body)];
  const double node = entry.node.at(T);
  return OrbitElements{entry.a * kAstronomicalUnit, entry.e.at(T), entry.i.at(T), node,
                       entry.perihelion_longitude.at(T) - node, entry.mean_anomaly.at(T)};
}

OrbitElements outer_elements(OuterBody body, double T) {
  const OuterEntry& entry = kOuterElementTable[static_cast<size_t>(body)];
  const double omega = entry.perihelion_argument.at(T);
  const double node = entry.node.at(T);
  const double perihelion_longitude = mod_360(omega + node);
  double M = mod_360(entry.L.at(T) - perihelion_longitude);
  if (body == OuterBody::earth) M += 180;  // the L row is the Sun's mean longitude
  return OrbitElements{entry.a * kAstronomicalUnit, entry.e.at(T), entry.i.at(T), node, omega, M};
}

InnerLongitudes compute_inner_planets(double T) {
  const HeliocentricVector earth = heliocentric_vector(inner_elements(InnerBody::earth, T));
  const auto longitude_of_body = [&](InnerBody body) {
    return geocentric_longitude(heliocentric_vector(inner_elements(body, T)), earth);
  };
  return InnerLongitudes{longitude_of_body(InnerBody::mercury), longitude_of_body(InnerBody::venus),
                         longitude_of_body(InnerBody::mars)};
}

OuterLongitudes compute_outer_planets(double T) {
  const HeliocentricVector earth = heliocentric_vector(outer_elements(OuterBody::earth, T));
  const OuterArguments args = outer_arguments(T);
  const auto seen_from_earth = [&](const OrbitElements& el) {
    return geocentric_longitude(heliocentric_vector(el), earth);
  };
  const GreatInequality great = great_inequality(args);

  OuterLongitudes out{};
  out.jupiter =
      seen_from_earth(perturbed_by_series(outer_elements(OuterBody::jupiter, T), great.jupiter));
  out.saturn =
      seen_from_earth(perturbed_by_series(outer_elements(OuterBody::saturn, T), great.saturn));
  const LongitudeCorrection uranus =
      perturbed_uranus(outer_elements(OuterBody::uranus, T), T, args);
  out.uranus = seen_from_earth(uranus.elements);
  out.uranus_correction = uranus.correction;
  const LongitudeCorrection neptune =
      perturbed_neptune(outer_elements(OuterBody::neptune, T), T, args);
  out.neptune = seen_from_earth(neptune.elements);
  out.neptune_correction = neptune.correction;

  // Pluto's series replaces its orbit: the table's Pluto elements are not needed.
  HeliocentricPosition pluto = pluto_series(T);
  pluto.r *= kAstronomicalUnit;
  out.pluto = geocentric_longitude(rectangular_of(pluto), earth);
  return out;
}

}  // namespace zenqaro

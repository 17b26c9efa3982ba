#include "kite/tweens/KtEase.h"

#include <cmath>
#include <numbers>

namespace kite {

namespace {

using Ease = double (*)(double);

double mirror(Ease in, double t) { return 1 - in(1 - t); }
double inOut(Ease in, double t) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

} // namespace

double KtEase::linear(double t) { return t; }

double KtEase::quadIn(double t) { return t * t; }
double KtEase::quadOut(double t) { return -((t - 2) * t); }
double KtEase::quadInOut(double t) { return inOut(quadIn, t); }

double KtEase::cubeIn(double t) { return t * t * t; }
double KtEase::cubeOut(double t) { return mirror(cubeIn, t); }
double KtEase::cubeInOut(double t) { return inOut(cubeIn, t); }

double KtEase::quartIn(double t) { return t * t * t * t; }
double KtEase::quartOut(double t) { return mirror(quartIn, t); }
double KtEase::quartInOut(double t) { return inOut(quartIn, t); }

double KtEase::quintIn(double t) { return t * t * t * t * t; }
double KtEase::quintOut(double t) { return mirror(quintIn, t); }
double KtEase::quintInOut(double t) { return inOut(quintIn, t); }

double KtEase::sineIn(double t) { return 1 - std::cos(t * std::numbers::pi / 2); }
double KtEase::sineOut(double t) { return std::sin(t * std::numbers::pi / 2); }
double KtEase::sineInOut(double t) { return (1 - std::cos(t * std::numbers::pi)) / 2; }

double KtEase::circIn(double t) { return 1 - std::sqrt(1 - t * t); }
double KtEase::circOut(double t) { return mirror(circIn, t); }
double KtEase::circInOut(double t) { return inOut(circIn, t); }

// Exactly 0 at 0, where the curve itself stops at 2^-10.
double KtEase::expoIn(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double KtEase::expoOut(double t) { return mirror(expoIn, t); }
double KtEase::expoInOut(double t) { return inOut(expoIn, t); }

double KtEase::backIn(double t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
double KtEase::backOut(double t) { return mirror(backIn, t); }
double KtEase::backInOut(double t) { return inOut(backIn, t); }

double KtEase::bounceOut(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double KtEase::bounceIn(double t) { return mirror(bounceOut, t); }
double KtEase::bounceInOut(double t) { return inOut(bounceIn, t); }

double KtEase::elasticIn(double t) {
    if (t == 0 || t == 1) return t;
    double u = t - 1;
    return -std::pow(2, 10 * u) * std::sin((u - kElasticPeriod / 4) * 2 * std::numbers::pi / kElasticPeriod);
}
double KtEase::elasticOut(double t) { return mirror(elasticIn, t); }
double KtEase::elasticInOut(double t) { return inOut(elasticIn, t); }

} // namespace kite

#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace ditmora::band {

// Tables of Marsaglia and Tsang's ziggurat for the standard normal, 128
// layers: a Gaussian for one 64-bit draw and one multiply almost every time
// (98.8 %), the exact distribution nonetheless. Box-Muller, with its log,
// root, sine and cosine per pair, cost four times as much, and the noise is
// drawn for every frame.
struct ZigguratTables {
    static constexpr int kLayers = 128;
    static constexpr double kR = 3.442619855899;           // where the tail starts
    static constexpr double kArea = 9.91256303526217e-3;   // of each layer
    std::array<double, kLayers + 1> x{};  // layer i spans [0, x[i]] (x[0]: the base's virtual width)
    std::array<double, kLayers + 1> f{};  // exp(-x^2 / 2)

    ZigguratTables()
    {
        const auto density = [](double v) { return std::exp(-0.5 * v * v); };
        x[0] = kArea / density(kR);
        x[1] = kR;
        for (int i = 2; i < kLayers; ++i)
            x[static_cast<std::size_t>(i)] = std::sqrt(-2.0 * std::log(kArea / x[static_cast<std::size_t>(i - 1)]
                                                                       + density(x[static_cast<std::size_t>(i - 1)])));
        x[kLayers] = 0.0;
        for (std::size_t i = 0; i <= kLayers; ++i)
            f[i] = density(x[i]);
    }

    static const ZigguratTables& get()
    {
        static const ZigguratTables tables;
        return tables;
    }
};

// A standard normal value from `next` (a callable giving uniform 64-bit
// words) and `uniform` (giving [0, 1)).
template <typename Next, typename Uniform>
double zigguratNormal(const ZigguratTables& t, Next&& next, Uniform&& uniform)
{
    for (;;) {
        const std::uint64_t bits = next();
        const auto layer = static_cast<std::size_t>(bits & (ZigguratTables::kLayers - 1));
        const double sign = (bits & 0x80) ? -1.0 : 1.0;
        const double u = static_cast<double>(bits >> 11) * 0x1.0p-53;
        const double v = u * t.x[layer];
        if (v < t.x[layer + 1])
            return sign * v;
        if (layer == 0) {
            // The tail beyond kR, by Marsaglia's method.
            double a = 0.0;
            double b = 0.0;
            do {
                a = -std::log(1.0 - uniform()) / ZigguratTables::kR;
                b = -std::log(1.0 - uniform());
            } while (2.0 * b < a * a);
            return sign * (ZigguratTables::kR + a);
        }
        // The wedge of the layer: under the curve or not.
        if (t.f[layer] + uniform() * (t.f[layer + 1] - t.f[layer]) < std::exp(-0.5 * v * v))
            return sign * v;
    }
}

}  // namespace ditmora::band

// `cmake --build build --target effects` runs it and encodes assets/sound/wrongSound.mp3 and
// rightSound.mp3 with lame.
//
// Synthesises the two short answers to an item's use: a rising pair of bell tines in the
// music's A minor for a use that worked, and a soft low double knock for a wrong item. Both
// are short and quiet so they sit on top of the music without masking it.

#include "tools/Wav.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 0.45;

using Buffer = std::vector<double>;

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A bell tine: a few partials dying at their own rates, with a 3 ms attack against a click.
void tine(Buffer& buf, double at, double midi, double velocity) {
    struct Partial {
        double ratio, amp, tau;
    };
    const Partial partials[] = {{1.0, 1.0, 0.22}, {2.0, 0.35, 0.10}, {3.0, 0.12, 0.06}, {4.2, 0.08, 0.03}};
    const double hz = midiToHz(midi);
    const auto start = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = start; i < buf.size(); ++i) {
        const double t = double(i - start) / kRate;
        const double attack = std::min(1.0, t / 0.003);
        double v = 0;
        for (const Partial& p : partials)
            v += p.amp * std::exp(-t / p.tau) * std::sin(kTwoPi * hz * p.ratio * t);
        buf[i] += velocity * attack * v;
    }
}

// A muffled knock: a low tone that drops in pitch, with a breath of filtered noise.
void knock(Buffer& buf, double at, double hz, double velocity) {
    const auto start = static_cast<std::size_t>(at * kRate);
    std::uint32_t seed = 12345;
    double lp = 0, phase = 0;
    for (std::size_t i = start; i < buf.size(); ++i) {
        const double t = double(i - start) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        const double env = attack * std::exp(-t / 0.07);
        phase += kTwoPi * hz * (1.0 - 0.35 * std::min(1.0, t / 0.12)) / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
        lp += 0.08 * (noise - lp);
        buf[i] += velocity * env * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 1.5 * lp);
    }
}

// Normalised to kPeak, with a short fade at the end so truncation cannot click.
std::vector<std::int16_t> toPcm(const Buffer& buf) {
    double peak = 1e-9;
    for (double v : buf)
        peak = std::max(peak, std::abs(v));
    std::vector<std::int16_t> pcm(buf.size());
    const std::size_t fade = kRate / 50;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        double g = kPeak / peak;
        if (buf.size() - i < fade) g *= double(buf.size() - i) / fade;
        pcm[i] = static_cast<std::int16_t>(std::lround(buf[i] * g * 32767.0));
    }
    return pcm;
}

void writeWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
    fdtools::writeWav(path, pcm, kRate);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_effects RIGHT.wav WRONG.wav\n";
        return 1;
    }
    Buffer right(std::size_t(kRate * 0.45), 0.0);
    tine(right, 0.0, 76, 0.8);  // E5
    tine(right, 0.09, 81, 1.0); // A5: up to the key's home note
    writeWav(argv[1], toPcm(right));

    Buffer wrong(std::size_t(kRate * 0.32), 0.0);
    knock(wrong, 0.0, 150, 1.0);
    knock(wrong, 0.12, 118, 0.8);
    writeWav(argv[2], toPcm(wrong));
    return 0;
}

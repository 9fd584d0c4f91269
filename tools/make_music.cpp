// `cmake --build build --target music` runs it and encodes assets/sound/bgSound.mp3 with lame.
//
// Synthesises the looping background music: a slow A-minor music-box waltz over a pad,
// a low drone, a soft bell and faint wind. Everything is rendered into one circular
// buffer, so tails and echoes wrap around and the end flows into the start.

#include "tools/Wav.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr int kBpm = 72;
constexpr int kBeatsPerBar = 3;
constexpr int kBars = 12;
constexpr int kBeat = kRate * 60 / kBpm; // 18375, exact so bars land on whole samples
constexpr int kBar = kBeat * kBeatsPerBar;
constexpr int kLength = kBar * kBars; // 30 s
constexpr double kLoopSeconds = double(kLength) / kRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 0.5; // -6 dBFS

using Buffer = std::vector<double>;

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Rounds to a whole number of cycles per loop so sustained tones meet themselves at the seam.
double loopHz(double hz) { return std::round(hz * kLoopSeconds) / kLoopSeconds; }

void addAt(Buffer& buf, long index, double value) {
    long i = index % kLength;
    if (i < 0) i += kLength;
    buf[static_cast<std::size_t>(i)] += value;
}

// Fades a finite note to exact silence so truncating it cannot click.
double tailFade(int i, int length, int fade) {
    int left = length - i;
    if (left >= fade) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * left / fade);
}

// Plucked tine: a few partials, the upper ones dying fast, plus a slow "old mechanism" wobble.
void musicBox(Buffer& buf, long start, double midi, double velocity) {
    struct Partial {
        double ratio, amp, tau;
    };
    constexpr std::array<Partial, 5> partials{{
        {1.0, 1.0, 1.10},
        {2.0, 0.28, 0.55},
        {3.0, 0.10, 0.30},
        {4.16, 0.07, 0.16}, // slightly inharmonic, gives the metallic tine
        {8.93, 0.03, 0.035},
    }};
    const double f0 = midiToHz(midi);
    const int length = static_cast<int>(4.5 * kRate);
    const int attack = static_cast<int>(0.003 * kRate);
    std::array<double, partials.size()> phase{};
    for (int i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double tGlobal = double((start + i) % kLength) / kRate;
        double wobble = 1.0 + 0.0012 * std::sin(kTwoPi * 0.5 * tGlobal);
        double s = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            double hz = f0 * partials[p].ratio;
            if (hz > 0.45 * kRate) continue;
            phase[p] += kTwoPi * hz * wobble / kRate;
            s += partials[p].amp * std::exp(-t / partials[p].tau) * std::sin(phase[p]);
        }
        double env = i < attack ? double(i) / attack : 1.0;
        addAt(buf, start + i, velocity * env * tailFade(i, length, kRate / 2) * s);
    }
}

// Chowning-style FM bell: the 1:1.4 ratio gives the inharmonic, slightly eerie partials.
void bell(Buffer& buf, long start, double midi, double velocity) {
    const double fc = midiToHz(midi);
    const double fm = fc * 1.4;
    const int length = 8 * kRate;
    const int attack = static_cast<int>(0.004 * kRate);
    for (int i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double index = 3.5 * std::exp(-t / 1.2);
        double s = std::sin(kTwoPi * fc * t + index * std::sin(kTwoPi * fm * t));
        double env = (i < attack ? double(i) / attack : 1.0) * std::exp(-t / 2.4);
        addAt(buf, start + i, velocity * env * tailFade(i, length, kRate) * s);
    }
}

// Soft pad voice: two detuned, gently bright oscillators with a slow swell in and out.
void padNote(Buffer& buf, long start, int hold, double midi, double velocity, double phaseSeed) {
    const double f0 = midiToHz(midi);
    const int attack = static_cast<int>(1.0 * kRate);
    const int release = static_cast<int>(1.8 * kRate);
    const int length = hold + release;
    const std::array<double, 2> detune{std::pow(2.0, 4.0 / 1200.0), std::pow(2.0, -4.0 / 1200.0)};
    for (int i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double env;
        if (i < attack)
            env = 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack);
        else if (i < hold)
            env = 1.0;
        else
            env = 0.5 + 0.5 * std::cos(std::numbers::pi * (i - hold) / release);
        double s = 0.0;
        for (std::size_t v = 0; v < detune.size(); ++v) {
            double hz = f0 * detune[v];
            for (int k = 1; k <= 6; ++k) {
                if (hz * k > 0.45 * kRate) break;
                s += std::sin(kTwoPi * hz * k * t + phaseSeed * (v + 1) * k) / std::pow(k, 1.8);
            }
        }
        addAt(buf, start + i, velocity * env * s);
    }
}

// Pedal on A with a slow breathing swell; every rate is a whole number of cycles per loop.
void drone(Buffer& buf, double level) {
    const double a1 = loopHz(55.0);
    const double a2 = loopHz(110.0);
    const double e3 = loopHz(midiToHz(52));
    const double swell = 2.0 / kLoopSeconds;
    const double shimmer = 5.0 / kLoopSeconds;
    for (int i = 0; i < kLength; ++i) {
        double t = double(i) / kRate;
        double amp = 0.75 + 0.25 * std::sin(kTwoPi * swell * t);
        double s = 0.55 * std::sin(kTwoPi * a1 * t) + 0.35 * std::sin(kTwoPi * a2 * t + 0.3) +
                   0.10 * (0.6 + 0.4 * std::sin(kTwoPi * shimmer * t)) * std::sin(kTwoPi * e3 * t + 1.1);
        buf[i] += level * amp * s;
    }
}

// Faint wind: fixed-seed noise through a band-pass, filtered twice round the loop so it is seamless.
void wind(Buffer& buf, double level) {
    Buffer noise(kLength);
    std::uint32_t state = 0x5eed1234u;
    for (auto& n : noise) {
        state = state * 1664525u + 1013904223u;
        n = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
    const double centre = 420.0;
    const double q = 0.9;
    const double w = kTwoPi * centre / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    Buffer out(kLength);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kLength; ++i) {
            double x = noise[i];
            double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            out[i] = y;
        }
    }
    const double gustA = 3.0 / kLoopSeconds;
    const double gustB = 7.0 / kLoopSeconds;
    for (int i = 0; i < kLength; ++i) {
        double t = double(i) / kRate;
        double gust = 0.55 + 0.3 * std::sin(kTwoPi * gustA * t) + 0.15 * std::sin(kTwoPi * gustB * t + 2.0);
        buf[i] += level * gust * out[i];
    }
}

// Damped feedback delay computed around the circle: a few passes let the echoes of the
// last bars land on the first ones, so the loop seam carries the same echo as anywhere else.
Buffer circularEcho(const Buffer& in, int delay, double feedback, double damping) {
    Buffer wet(kLength, 0.0);
    double lp = 0.0;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < kLength; ++i) {
            int j = (i - delay + kLength) % kLength;
            lp += damping * (wet[j] - lp);
            wet[i] = in[j] + feedback * lp;
        }
    }
    return wet;
}

void writeWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
    fdtools::writeWav(path, pcm, kRate);
}

struct Note {
    double beat, midi, velocity;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_music OUT.wav\n";
        return 1;
    }

    // i - VI - iv - V, i - III - VII - V, VI - iv - i - V7: the last bar leans back into the first.
    const std::array<std::array<int, 3>, kBars> chords{{
        {57, 60, 64}, // Am
        {53, 57, 60}, // F
        {50, 53, 57}, // Dm
        {52, 56, 59}, // E
        {57, 60, 64}, // Am
        {48, 52, 55}, // C
        {55, 59, 62}, // G
        {52, 56, 59}, // E
        {53, 57, 60}, // F
        {50, 53, 57}, // Dm
        {57, 60, 64}, // Am
        {52, 56, 62}, // E7
    }};

    // Melody in beats from the loop start.
    const std::vector<Note> melody{
        {0.0, 76, 0.9},   {1.0, 69, 0.6},   {1.5, 71, 0.6},   {2.0, 72, 0.75},  // Am
        {3.0, 77, 0.85},  {4.5, 76, 0.6},   {5.0, 72, 0.7},                     // F
        {6.0, 74, 0.85},  {7.0, 77, 0.6},   {7.5, 76, 0.6},   {8.0, 74, 0.7},   // Dm
        {9.0, 71, 0.85},  {11.0, 68, 0.6},                                      // E
        {12.0, 69, 0.85}, {13.0, 72, 0.6},  {13.5, 76, 0.6},  {14.0, 81, 0.8},  // Am
        {15.0, 79, 0.85}, {16.5, 76, 0.6},  {17.0, 72, 0.7},                    // C
        {18.0, 74, 0.85}, {19.0, 71, 0.6},  {19.5, 74, 0.6},  {20.0, 79, 0.75}, // G
        {21.0, 76, 0.85}, {22.0, 68, 0.55}, {23.0, 71, 0.65},                   // E
        {24.0, 81, 0.85}, {25.0, 79, 0.6},  {25.5, 77, 0.6},  {26.0, 76, 0.75}, // F
        {27.0, 77, 0.8},  {28.0, 76, 0.6},  {28.5, 74, 0.6},  {29.0, 69, 0.7},  // Dm
        {30.0, 72, 0.8},  {31.0, 71, 0.6},  {31.5, 69, 0.6},  {32.0, 76, 0.75}, // Am
        {33.0, 68, 0.7},  {34.0, 71, 0.6},  {35.0, 74, 0.65},                   // E7
    };

    Buffer box(kLength, 0.0); // dry music box, also sent to the echo
    Buffer bed(kLength, 0.0); // pad, drone and wind, kept out of the echo so the bed stays calm
    Buffer bells(kLength, 0.0);

    for (const Note& n : melody)
        musicBox(box, std::lround(n.beat * kBeat), n.midi, n.velocity);

    // Waltz accompaniment on the same box, quieter, so the melody keeps the lead.
    for (int bar = 0; bar < kBars; ++bar) {
        long at = long(bar) * kBar;
        musicBox(box, at, chords[bar][0] - 12, 0.42);
        musicBox(box, at + kBeat, chords[bar][1], 0.24);
        musicBox(box, at + 2 * kBeat, chords[bar][2], 0.22);
    }

    for (int bar = 0; bar < kBars; ++bar) {
        long at = long(bar) * kBar;
        for (int v = 0; v < 3; ++v)
            padNote(bed, at, kBar, chords[bar][v], 0.05, 0.7 + 1.3 * v + 0.37 * bar);
    }

    drone(bed, 0.2);
    wind(bed, 0.13);

    // Distant bell at the top of each half of the loop.
    bell(bells, 0, 57, 0.3);
    bell(bells, 6L * kBar, 52, 0.25);

    Buffer send(kLength);
    for (int i = 0; i < kLength; ++i)
        send[i] = box[i] + 0.8 * bells[i];
    // Dotted-quarter echo for the waltz feel, plus a short one to soften the plucks.
    Buffer echoLong = circularEcho(send, kBeat * 3 / 2, 0.42, 0.35);
    Buffer echoShort = circularEcho(send, static_cast<int>(0.083 * kRate), 0.35, 0.25);

    Buffer mix(kLength);
    for (int i = 0; i < kLength; ++i)
        mix[i] = box[i] + bells[i] + 0.32 * echoLong[i] + 0.18 * echoShort[i] + bed[i];

    // Remove any DC residue so the loop is centred on zero.
    double mean = 0.0;
    for (double s : mix)
        mean += s;
    mean /= kLength;
    double peak = 0.0;
    for (double& s : mix) {
        s -= mean;
        peak = std::max(peak, std::abs(s));
    }

    std::vector<std::int16_t> pcm(kLength);
    const double gain = kPeak / peak;
    for (int i = 0; i < kLength; ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(mix[i] * gain * 32767.0));

    writeWav(argv[1], pcm);
    std::printf("wrote %s: %d samples, %.2f s, gain %.3f\n", argv[1], kLength, kLoopSeconds, gain);
    return 0;
}

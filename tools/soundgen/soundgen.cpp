// soundgen: synthesises the game's music and sound effects as 16-bit mono WAV files.
//   soundgen OUTDIR
// Deterministic: the same binary writes the same bytes.
//
// clang-format off
// Index of this file:
// [SECTION] building blocks
// [SECTION] music
// [SECTION] effects
// [SECTION] main
// clang-format on
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Synthesises the menu music and the sound effects as mono float buffers and writes each one out
// as a WAV file. main walks a table of builders; a builder allocates a silent buffer of its full
// length, adds layers to it through Mix with a function that computes one sample at a time, scales
// the sum with Normalize and returns it. The effects are also faded at their ends with Edges,
// while the music is left unfaded because it loops. Layers that need noise run a seeded Rng,
// usually through a Biquad, so both generator and filter state depend on samples being asked for
// in order.
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
using Buffer = std::vector<float>;

// [SECTION] building blocks

struct Rng {
  // A linear congruential state: the multiply and add wrap modulo 2^32 by unsigned arithmetic, so
  // a seed fixes the whole sequence.
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed) {}
  float Next() {  // -1..1
    s = s * 1664525u + 1013904223u;
    // The low 8 bits are dropped because they repeat with short periods in this kind of generator.
    // The remaining 24 bits span 0..16777215, and dividing by 8388607.5 gives 0..2, hence -1..1
    // after the subtraction.
    return static_cast<float>((s >> 8) & 0xFFFFFF) / 8388607.5f - 1.0f;
  }
  // Consumes one draw from the same sequence as Next, so adding or removing a call shifts every
  // later value of that generator.
  float Uniform(float a, float b) { return a + (b - a) * (Next() * 0.5f + 0.5f); }
};

// Truncates: 0.125 s is 5512.5 samples and gives 5512. Compute positions from the whole time, not
// by adding up truncated steps, or the error accumulates.
int Samples(float seconds) {
  return static_cast<int>(seconds * kRate);
}
// Equal temperament around MIDI 69 = 440 Hz; twelve steps double the frequency, so 81 gives 880
// Hz.
float Note(int midi) {
  return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// RBJ biquad.
struct Biquad {
  // The default coefficients pass the input through unchanged. The x and y fields are the last two
  // inputs and outputs, so an instance belongs to one signal, and a copy carries its history
  // along.
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad BandPass(float f, float q) {
    Biquad b;
    // All coefficients are divided by a0, which lets operator() do without it. A larger q makes
    // alpha smaller and the band narrower; the gain at f itself stays 1.
    float w = 2 * kPi * f / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b.b0 = alpha / a0;
    b.b1 = 0;
    b.b2 = -alpha / a0;
    b.a1 = -2 * std::cos(w) / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
  }
  static Biquad LowPass(float f, float q = 0.707f) {
    Biquad b;
    float w = 2 * kPi * f / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    // The b terms add up so that a constant input comes out at gain 1, while the highest
    // frequencies are cancelled.
    b.b0 = (1 - c) / 2 / a0;
    b.b1 = (1 - c) / a0;
    b.b2 = (1 - c) / 2 / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
  }
  static Biquad HighPass(float f, float q = 0.707f) {
    Biquad b;
    float w = 2 * kPi * f / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    b.b0 = (1 + c) / 2 / a0;
    // The negative middle term makes the three b values sum to zero, so a constant input is
    // removed and the top of the spectrum passes at gain 1.
    b.b1 = -(1 + c) / a0;
    b.b2 = (1 + c) / 2 / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
  }
  float operator()(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must be shifted first; storing x in x1 before this line would lose the
    // previous input.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Adds `len` samples made by `fn(i)` at `start`; with `wrap`, the tail past the end comes
// back at the start (seamless loops).
void Mix(Buffer& out, int start, int len, const std::function<float(int)>& fn, bool wrap = false) {
  // fn receives the index within the layer, from 0 upwards and in order, which the filters and
  // running phases in the callers rely on. start must not be negative, and wrapping needs a
  // non-empty buffer.
  int n = static_cast<int>(out.size());
  for (int i = 0; i < len; ++i) {
    int at = start + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    // Adds instead of assigning, so layers may overlap and the sum may exceed 1 until Normalize
    // runs.
    out[at] += fn(i);
  }
}

void Normalize(Buffer& b, float peak) {
  // Finds the largest magnitude and scales everything by peak / m: with m = 2 and peak = 0.8 the
  // factor is 0.4. Quiet buffers are raised too, so the gains inside a builder only set the
  // balance between its layers. A silent buffer is left alone, which avoids dividing by zero.
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : b) v *= peak / m;
}

// Short fades at both ends so effects never click.
void Edges(Buffer& b, float fadeIn = 0.002f, float fadeOut = 0.01f) {
  // Both fades are capped at the buffer's length, so a very short buffer is not indexed outside
  // its range. A zero length skips the loop and with it the division.
  int a = std::min<int>(Samples(fadeIn), static_cast<int>(b.size()));
  int z = std::min<int>(Samples(fadeOut), static_cast<int>(b.size()));
  for (int i = 0; i < a; ++i) b[i] *= static_cast<float>(i) / a;
  for (int i = 0; i < z; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / z;
}

bool WriteWav(const std::string& path, const Buffer& b) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  // Values go out in the machine's own byte order, which matches the little-endian order of RIFF
  // on a little-endian host.
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::uint32_t data = static_cast<std::uint32_t>(b.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size excludes the first 8 bytes of the file: 4 for WAVE, 24 for the format chunk and
  // 8 for the data chunk's header make 36, plus the samples.
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  // Format chunk: 16 bytes long, PCM, one channel, then sample rate, bytes per second, bytes per
  // sample frame and bits per sample. Changing the sample width or channel count means changing
  // these together with the data size.
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  for (float v : b) {
    // Clamping comes before the conversion, since a value beyond the 16-bit range would wrap into
    // a loud click. 0.5 becomes 16384 and -1 becomes -32767.
    float c = std::max(-1.0f, std::min(1.0f, v));
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767))));
  }
  return static_cast<bool>(f);
}

// Both branches meet at 1 when t equals attack. After that the level drops to about 0.37 for each
// further decay seconds; an attack of 0 starts straight at the peak.
float Env(float t, float attack, float decay) {  // quick attack, exponential decay
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// [SECTION] music

// A bright 32 s loop (120 bpm, 16 bars).
Buffer MenuMusic() {
  const float beat = 0.5f;
  const int bars = 16;
  Buffer out(Samples(bars * 4 * beat), 0.0f);
  Rng rng(7);
  // I - vi - IV - V in C, chord roots and triads (MIDI).
  const int roots[4] = {48, 45, 41, 43};
  const int triads[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  // One entry per quarter note, covering the last eight bars; -1 is a rest.
  const int melody[32] = {76, 74, 72, 74, 76, 76, 76, -1, 74, 74, 74, -1, 76, 79, 79, -1,
                          76, 74, 72, 74, 76, 76, 76, 76, 74, 74, 76, 74, 72, -1, -1, -1};
  for (int bar = 0; bar < bars; ++bar) {
    int c = bar % 4;
    int barStart = Samples(bar * 4 * beat);
    // Pad: the triad, slow swell over the bar.
    for (int k = 0; k < 3; ++k) {
      float f = Note(triads[c][k]);
      Mix(
          out, barStart, Samples(4 * beat),
          [=](int i) {
            float t = static_cast<float>(i) / kRate;
            // Rises over the first 0.3 s and reaches zero at the end of the 2 s bar, so chords
            // change without a click.
            float e = std::min(1.0f, t / 0.3f) * std::min(1.0f, (4 * beat - t) / 0.2f);
            // The second partial is slightly more than an octave up, so it drifts slowly against
            // the fundamental and keeps the pad moving.
            return 0.05f * e *
                   (std::sin(2 * kPi * f * t) + 0.3f * std::sin(2 * kPi * 2.002f * f * t));
          },
          true);
    }
    // Bass: eighth notes on the root, plucked.
    for (int e8 = 0; e8 < 8; ++e8) {
      // The fourth and eighth notes of the bar jump up an octave: 36, 36, 36, 48 for the first
      // chord.
      float f = Note(roots[c] - 12 + (e8 % 4 == 3 ? 12 : 0));
      Mix(
          out, barStart + Samples(e8 * beat / 2), Samples(beat / 2),
          [=](int i) {
            float t = static_cast<float>(i) / kRate;
            float s = std::sin(2 * kPi * f * t) + 0.4f * std::sin(4 * kPi * f * t);
            return 0.16f * Env(t, 0.005f, 0.12f) * s;
          },
          true);
    }
    // Arpeggio: sixteenths over the chord, from bar 3 on.
    if (bar >= 2)
      for (int s16 = 0; s16 < 16; ++s16) {
        // Sixteen steps over three notes do not divide evenly, so the accent shifts against the
        // beat until each bar restarts on the lowest note.
        float f = Note(triads[c][s16 % 3] + 12);
        Mix(
            out, barStart + Samples(s16 * beat / 4), Samples(beat / 2),
            [=](int i) {
              float t = static_cast<float>(i) / kRate;
              // asin of a sine is a triangle wave; 2 / pi scales it to -1..1.
              float tri = 2.0f / kPi * std::asin(std::sin(2 * kPi * f * t));
              return 0.05f * Env(t, 0.003f, 0.07f) * tri;
            },
            true);
      }
    // Lead melody in the second half: quarter notes.
    if (bar >= 8)
      for (int q = 0; q < 4; ++q) {
        int m = melody[((bar - 8) * 4 + q) % 32];
        if (m < 0) continue;
        float f = Note(m);
        // Each note rings for 0.6 s and overlaps the next by a fifth of a beat.
        Mix(
            out, barStart + Samples(q * beat), Samples(beat * 1.2f),
            [=](int i) {
              float t = static_cast<float>(i) / kRate;
              float vib = 1 + 0.004f * std::sin(2 * kPi * 5.5f * t);
              float sq = std::sin(2 * kPi * f * vib * t) + 0.25f * std::sin(6 * kPi * f * vib * t);
              return 0.07f * Env(t, 0.01f, 0.35f) * sq;
            },
            true);
      }
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on eighths.
    for (int b4 = 0; b4 < 4; ++b4) {
      int at = barStart + Samples(b4 * beat);
      if (b4 % 2 == 0) {
        Mix(
            out, at, Samples(0.3f),
            [](int i) {
              float t = static_cast<float>(i) / kRate;
              // The phase is the integral of a frequency that falls from 150 Hz towards 50 Hz,
              // written in closed form so that no running state is needed.
              float phase = 2 * kPi * (50 * t + 100 * 0.04f * (1 - std::exp(-t / 0.04f)));
              return 0.45f * std::exp(-t / 0.12f) * std::sin(phase);
            },
            true);
      } else {
        Biquad bp = Biquad::BandPass(1800, 0.8f);
        // The layer plays from a copy, and the shared generator advances only one step per snare.
        // Each snare's noise is therefore the previous one's sequence started one draw later.
        Rng r = rng;
        Mix(
            out, at, Samples(0.2f),
            [bp, r](int i) mutable {
              float t = static_cast<float>(i) / kRate;
              return 0.22f * std::exp(-t / 0.05f) *
                     (bp(r.Next()) * 2 + 0.3f * std::sin(2 * kPi * 190 * t));
            },
            true);
        rng.Next();
      }
    }
    for (int e8 = 0; e8 < 8; ++e8) {
      Biquad hp = Biquad::HighPass(7000);
      // The seed runs from 100 to 227 over the loop, giving every hat its own noise.
      Rng r(static_cast<std::uint32_t>(bar * 8 + e8 + 100));
      Mix(
          out, barStart + Samples(e8 * beat / 2), Samples(0.05f),
          [hp, r](int i) mutable {
            float t = static_cast<float>(i) / kRate;
            return 0.06f * std::exp(-t / 0.012f) * hp(r.Next());
          },
          true);
    }
  }
  // No Edges here: a fade at either end would be heard as a dip each time the loop comes round.
  Normalize(out, 0.8f);
  return out;
}

// [SECTION] effects

Buffer Click() {  // a short, dry tick
  Buffer b(Samples(0.05f), 0.0f);
  Rng r(1);
  Biquad bp = Biquad::BandPass(3500, 1.5f);
  Mix(b, 0, static_cast<int>(b.size()), [&](int i) {
    float t = static_cast<float>(i) / kRate;
    return std::exp(-t / 0.006f) * (0.7f * std::sin(2 * kPi * 1800 * t) + 0.6f * bp(r.Next()));
  });
  Normalize(b, 0.7f);
  // A fade-in of half a millisecond, since the default 2 ms would eat into a tick that decays in 6
  // ms.
  Edges(b, 0.0005f, 0.005f);
  return b;
}

Buffer Popup() {  // a rising, bubbly pop
  Buffer b(Samples(0.22f), 0.0f);
  float phase = 0;
  Mix(b, 0, static_cast<int>(b.size()), [&](int i) {
    float t = static_cast<float>(i) / kRate;
    float f = 380 + 900 * std::pow(t / 0.22f, 0.6f);
    // With a changing pitch the phase has to be summed sample by sample; sin(2 * pi * f * t) would
    // sweep at the wrong rate.
    phase += 2 * kPi * f / kRate;
    return Env(t, 0.01f, 0.07f) * std::sin(phase);
  });
  Normalize(b, 0.7f);
  Edges(b);
  return b;
}

Buffer Buy() {  // cash register: drawer clack, then a bright bell "ching"
  Buffer b(Samples(0.9f), 0.0f);
  Rng r(2);
  Biquad bp = Biquad::BandPass(1200, 1.2f);
  Mix(b, 0, Samples(0.05f), [&](int i) {
    float t = static_cast<float>(i) / kRate;
    return 0.8f * std::exp(-t / 0.012f) * bp(r.Next()) * 3;
  });
  const float partials[][2] = {{2093, 1.0f}, {2637, 0.8f}, {5230, 0.35f}, {6620, 0.25f}};
  for (int strike = 0; strike < 2; ++strike)
    for (auto& p : partials) {
      // The first strike sounds at three quarters of the listed frequencies, a fourth lower: 2093
      // becomes about 1570 Hz.
      float f = p[0] * (strike ? 1.0f : 0.75f), a = p[1];
      Mix(b, Samples(0.06f + strike * 0.09f), Samples(0.75f), [=](int i) {
        float t = static_cast<float>(i) / kRate;
        return 0.3f * a * Env(t, 0.002f, 0.25f) * std::sin(2 * kPi * f * t);
      });
    }
  Normalize(b, 0.75f);
  Edges(b);
  return b;
}

Buffer Equip() {  // a latch clicks shut, then a confirming two-note blip
  Buffer b(Samples(0.32f), 0.0f);
  Rng r(3);
  Biquad bp = Biquad::BandPass(3000, 2.0f);
  Mix(b, 0, Samples(0.03f), [&](int i) {
    float t = static_cast<float>(i) / kRate;
    return std::exp(-t / 0.005f) * bp(r.Next()) * 4;
  });
  for (int n = 0; n < 2; ++n) {
    float f = Note(n ? 81 : 76);
    Mix(b, Samples(0.06f + n * 0.09f), Samples(0.16f), [=](int i) {
      float t = static_cast<float>(i) / kRate;
      // Taking only the sign of the sine turns it into a square wave.
      float sq = std::sin(2 * kPi * f * t) > 0 ? 1.0f : -1.0f;
      return 0.25f * Env(t, 0.003f, 0.05f) * sq;
    });
  }
  Normalize(b, 0.7f);
  Edges(b);
  return b;
}

Buffer Gear() {  // a gear lever: a heavy thunk and two mechanical clicks
  Buffer b(Samples(0.28f), 0.0f);
  Mix(b, 0, Samples(0.2f), [](int i) {
    float t = static_cast<float>(i) / kRate;
    // Because t also multiplies the bracket, the heard frequency is 95 - 80t: from 95 Hz down to
    // 79 Hz at 0.2 s.
    return std::exp(-t / 0.04f) * std::sin(2 * kPi * (95 - 40 * t) * t);
  });
  for (int k = 0; k < 2; ++k) {
    Rng r(static_cast<std::uint32_t>(10 + k));
    Biquad bp = Biquad::BandPass(k ? 2600 : 4200, 3.0f);
    Mix(b, Samples(k ? 0.09f : 0.0f), Samples(0.025f), [r, bp](int i) mutable {
      float t = static_cast<float>(i) / kRate;
      return 2.5f * std::exp(-t / 0.004f) * bp(r.Next());
    });
  }
  Normalize(b, 0.75f);
  Edges(b);
  return b;
}

Buffer CoinPick() {  // the classic two-note coin chime
  Buffer b(Samples(0.32f), 0.0f);
  const float f1 = Note(83), f2 = Note(88);
  Mix(b, 0, static_cast<int>(b.size()), [=](int i) {
    float t = static_cast<float>(i) / kRate;
    float f = t < 0.07f ? f1 : f2;
    float sq = std::sin(2 * kPi * f * t) > 0 ? 1.0f : -1.0f;
    // The first note holds full level; the decay is counted from the switch, so the second note
    // starts at full level too.
    float e = t < 0.07f ? 1.0f : std::exp(-(t - 0.07f) / 0.09f);
    return 0.3f * e * sq;
  });
  Normalize(b, 0.6f);
  Edges(b);
  return b;
}

Buffer CarExplosion() {  // a sharp crack, a deep boom and a long rumbling tail
  Buffer b(Samples(2.4f), 0.0f);
  Rng r(4);
  Biquad lp = Biquad::LowPass(420), lp2 = Biquad::LowPass(160);
  float brown = 0;
  Mix(b, 0, static_cast<int>(b.size()), [&](int i) {
    float t = static_cast<float>(i) / kRate;
    float n = r.Next();
    // A leaky running sum that favours low frequencies. The 0.985 leak keeps it within -10..10
    // instead of letting it wander off.
    brown = 0.985f * brown + 0.15f * n;
    float crack = std::exp(-t / 0.02f) * n;
    // The frequency falls as 55 - 40t during the first second and is then a steady 35 Hz. Without
    // the cap it would reach zero at 1.375 s and climb again.
    float boom = std::exp(-t / 0.35f) * std::sin(2 * kPi * (55 - 20 * std::min(t, 1.0f)) * t);
    float rumble = Env(t, 0.01f, 0.7f) * lp(brown) * 3;
    float debris = Env(t, 0.05f, 0.5f) * lp2(n) * 1.5f;
    return 0.6f * crack + 0.8f * boom + rumble + debris;
  });
  Normalize(b, 0.9f);
  Edges(b, 0.0005f, 0.2f);
  return b;
}

Buffer Firework() {  // a rising whistle, a bang, then crackling sparks
  Buffer b(Samples(2.2f), 0.0f);
  float phase = 0;
  Mix(b, 0, Samples(0.75f), [&](int i) {
    float t = static_cast<float>(i) / kRate;
    // Sweeps from 900 to 2900 Hz with a 30 Hz wobble, twelve times a second.
    float f = 900 + 2000 * (t / 0.75f) + 30 * std::sin(2 * kPi * 12 * t);
    phase += 2 * kPi * f / kRate;
    float e = std::min(1.0f, t / 0.1f) * (0.5f + 0.5f * t / 0.75f);
    return 0.25f * e * std::sin(phase);
  });
  Rng r(5);
  Biquad lp = Biquad::LowPass(1500);
  // The bang begins where the whistle stops at full level, which covers the abrupt end.
  Mix(b, Samples(0.75f), Samples(0.6f), [&](int i) {
    float t = static_cast<float>(i) / kRate;
    return std::exp(-t / 0.12f) * (lp(r.Next()) * 2 + 0.6f * std::sin(2 * kPi * 70 * t));
  });
  Rng pick(6);
  for (int k = 0; k < 70; ++k) {
    // The power crowds the sparks towards the start: a draw of 0.5 lands at about 1.25 s, not at
    // the midpoint of 1.45 s. The latest possible spark, at 2.05 s, still fits in the buffer.
    float at = 0.85f + 1.2f * std::pow(pick.Uniform(0, 1), 1.6f);
    float amp = 0.5f * std::exp(-(at - 0.85f) / 0.6f);
    Rng rr(static_cast<std::uint32_t>(100 + k));
    Biquad bp = Biquad::BandPass(pick.Uniform(2500, 6000), 2.0f);
    Mix(b, Samples(at), Samples(0.012f), [rr, bp, amp](int i) mutable {
      float t = static_cast<float>(i) / kRate;
      return amp * std::exp(-t / 0.003f) * bp(rr.Next()) * 4;
    });
  }
  Normalize(b, 0.85f);
  Edges(b, 0.002f, 0.1f);
  return b;
}

Buffer AudienceWin() {  // a crowd cheering and clapping, swelling then fading
  const float len = 3.2f;
  Buffer b(Samples(len), 0.0f);
  Rng pick(8);
  for (int v = 0; v < 28; ++v) {
    // Every voice takes its draws from pick in this order, so a new draw here changes all later
    // voices and the claps as well.
    float f = pick.Uniform(350, 1100), q = pick.Uniform(4, 9);
    float rate = pick.Uniform(1.5f, 4.5f), off = pick.Uniform(0, 6.28f);
    float start = pick.Uniform(0, 0.35f);
    Rng r(static_cast<std::uint32_t>(200 + v));
    Biquad bp = Biquad::BandPass(f, q);
    Mix(b, Samples(start), Samples(len - start), [=](int i) mutable {
      float t = static_cast<float>(i) / kRate;
      // The fade-out uses time in the whole buffer, so voices that started at different moments
      // die away together from 2.0 s to 3.2 s.
      float whole = start + t;
      float env = std::min(1.0f, t / 0.25f) * std::min(1.0f, (len - whole) / 1.2f);
      float wobble = 0.6f + 0.4f * std::sin(2 * kPi * rate * t + off);
      return env * wobble * bp(r.Next()) * 0.9f;
    });
  }
  for (int k = 0; k < 60; ++k) {
    float at = pick.Uniform(0.1f, len - 0.8f);
    Rng r(static_cast<std::uint32_t>(500 + k));
    Biquad bp = Biquad::BandPass(pick.Uniform(1200, 2200), 1.5f);
    // Claps keep full strength until 1.7 s and then weaken with the crowd, to about half at the
    // latest start of 2.4 s.
    float amp = 0.5f * std::min(1.0f, (len - at) / 1.5f);
    Mix(b, Samples(at), Samples(0.02f), [r, bp, amp](int i) mutable {
      float t = static_cast<float>(i) / kRate;
      return amp * std::exp(-t / 0.004f) * bp(r.Next()) * 3;
    });
  }
  Normalize(b, 0.8f);
  Edges(b, 0.01f, 0.2f);
  return b;
}

}  // namespace

// [SECTION] main

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1];
  std::error_code ec;
  // An existing directory is not an error; the error_code overload reports failure through ec
  // instead of throwing.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create '%s': %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // The name becomes the file name without its extension, and make renders the sound when its turn
  // comes, so one buffer is held at a time.
  struct Item {
    const char* name;
    Buffer (*make)();
  };
  const Item items[] = {{"mfx_menu", MenuMusic},
                        {"sfx_ui_click", Click},
                        {"sfx_audience_win", AudienceWin},
                        {"sfx_buy", Buy},
                        {"sfx_equip", Equip},
                        {"sfx_popup", Popup},
                        {"sfx_gear", Gear},
                        {"sfx_car_explosion", CarExplosion},
                        {"sfx_coin_pick", CoinPick},
                        {"sfx_firework", Firework}};
  for (const Item& it : items) {
    std::string path = dir + "/" + it.name + ".wav";
    // Write beside, then rename, so a failed run never leaves a half file behind.
    std::string tmp = path + ".tmp";
    // The first failure ends the run with status 1; sounds already renamed into place stay there.
    if (!WriteWav(tmp, it.make())) {
      std::fprintf(stderr, "soundgen: cannot write '%s'\n", tmp.c_str());
      return 1;
    }
    // WriteWav has closed its stream by the time it returns, so the complete file is what gets
    // moved over any earlier one.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
      std::fprintf(stderr, "soundgen: cannot write '%s': %s\n", path.c_str(), ec.message().c_str());
      return 1;
    }
  }
  return 0;
}

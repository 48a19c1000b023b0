/*
 * Checks a clip's description and renders it into mono samples. OnLoaded validates the fields and
 * then calls Synthesize, which has AddLayer add each layer into one shared buffer, blends the loop
 * seam and applies the clip's gain. For each sample AddLayer glides the frequency, reads the
 * oscillator, filters the result and scales it by the envelope. The helpers divide by and take
 * ratios of authored values without checking them, so they depend on the ranges OnLoaded enforces.
 */
#include "engine/audio/SoundClip.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

LR_ENUM(Waveform, {"Sine", Waveform::Sine}, {"Triangle", Waveform::Triangle},
        {"Square", Waveform::Square}, {"Saw", Waveform::Saw}, {"Noise", Waveform::Noise});
LR_ENUM(SoundFilter, {"None", SoundFilter::None}, {"LowPass", SoundFilter::LowPass},
        {"HighPass", SoundFilter::HighPass}, {"BandPass", SoundFilter::BandPass});

LR_STRUCT(SoundLayer) {
  type.Field("wave", &SoundLayer::wave);
  type.Field("frequency", &SoundLayer::frequency);
  type.Field("frequencyEnd", &SoundLayer::frequencyEnd);
  type.Field("vibratoRate", &SoundLayer::vibratoRate);
  type.Field("vibratoDepth", &SoundLayer::vibratoDepth);
  type.Field("tremoloRate", &SoundLayer::tremoloRate);
  type.Field("tremoloDepth", &SoundLayer::tremoloDepth);
  type.Field("gain", &SoundLayer::gain);
  type.Field("start", &SoundLayer::start);
  type.Field("length", &SoundLayer::length);
  type.Field("attack", &SoundLayer::attack);
  type.Field("decay", &SoundLayer::decay);
  type.Field("sustain", &SoundLayer::sustain);
  type.Field("release", &SoundLayer::release);
  type.Field("filter", &SoundLayer::filter);
  type.Field("cutoff", &SoundLayer::cutoff);
  type.Field("cutoffEnd", &SoundLayer::cutoffEnd);
  type.Field("resonance", &SoundLayer::resonance);
}

// `samples` is not registered because it is derived from the other fields.
LR_ASSET(SoundClip) {
  type.Field("duration", &SoundClip::duration);
  type.Field("gain", &SoundClip::gain);
  type.Field("seamless", &SoundClip::seamless);
  type.Field("loopFade", &SoundClip::loopFade);
  type.Field("seed", &SoundClip::seed);
  type.Field("layers", &SoundClip::layers);
}

namespace {

constexpr float kTwoPi = 6.28318530718f;
// The messages in OnLoaded spell these two limits out as text, so change them together.
constexpr float kMinCutoff = 10.0f;
constexpr float kMaxCutoff = 20000.0f;

// A two-pole resonant filter (the usual biquad of the audio cookbooks).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  // The last two inputs and outputs. Tune leaves them alone, so a sweep can change the
  // coefficients mid-sound without restarting the filter.
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  // At 48000 samples a second the cutoff is capped at 21600 Hz, below half the rate, where sin(w)
  // would reach zero. For a low-pass at 12000 Hz with q 0.5, c is 0, alpha 1 and a0 2, giving b
  // 0.25, 0.5, 0.25 and both a terms 0: a steady input passes at full level.
  void Tune(SoundFilter kind, float cutoff, float q) {
    const float w =
        kTwoPi * std::min(cutoff, 0.45f * SoundClip::kSampleRate) / SoundClip::kSampleRate;
    const float c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    switch (kind) {
      case SoundFilter::LowPass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
      case SoundFilter::HighPass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
      case SoundFilter::BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
      case SoundFilter::None:
        b0 = a0, b1 = 0, b2 = 0;
        break;
    }
    b0 /= a0, b1 /= a0, b2 /= a0;
    a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  }
  float Step(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// White noise from a small generator of its own: the same seed gives the same sound.
struct Noise {
  // Must not be zero: shifts and xors would keep it zero and the output would stick at -1.
  uint32_t state;
  float Next() {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
  }
};

// `phase` is the position within one cycle, from 0 to under 1. The triangle runs from -1 at 0
// through 0 at 0.25 to 1 at 0.5 and back.
float Oscillator(Waveform wave, float phase, Noise& noise) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * phase);
    case Waveform::Triangle:
      return 1 - 4 * std::abs(phase - 0.5f);
    case Waveform::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Saw:
      return 2 * phase - 1;
    case Waveform::Noise:
      return noise.Next();
  }
  return 0;
}

// From `from` at u = 0 to `to` at u = 1, evenly in pitch; `to` 0 holds `from`.
float Glide(float from, float to, float u) {
  // From 400 to 100 Hz, u = 0.5 gives 400 * 0.25^0.5 = 200 Hz, one octave down in each half.
  return to > 0 ? from * std::pow(to / from, u) : from;
}

// The decay is squared, so it drops quickly and then settles: with sustain 0.2, halfway through
// gives 0.2 + 0.8 * 0.25 = 0.4. The release multiplies whatever level has been reached, so it
// still fades a layer too short to finish its attack or decay. An attack of 0 skips the first
// branch and its division.
float Envelope(const SoundLayer& l, float t, float length) {
  float level = 1;
  if (t < l.attack) {
    level = t / l.attack;
  } else if (l.decay > 0) {
    const float d = std::min(1.0f, (t - l.attack) / l.decay);
    level = l.sustain + (1 - l.sustain) * (1 - d) * (1 - d);
  }
  const float left = length - t;
  if (l.release > 0 && left < l.release) level *= std::max(0.0f, left / l.release);
  return level;
}

void AddLayer(const SoundLayer& l, int index, int seed, std::vector<float>& out) {
  const float rate = SoundClip::kSampleRate;
  const size_t first = size_t(std::lround(l.start * rate));
  // A start just inside the duration can still round to the buffer's end; returning here also
  // keeps the subtraction below from wrapping.
  if (first >= out.size()) return;
  const size_t count =
      l.length > 0 ? std::min(out.size() - first, size_t(l.length * rate)) : out.size() - first;
  // Measured from the samples actually rendered, so glides and the release finish on time even
  // when the buffer's end cuts the layer short.
  const float length = float(count) / rate;
  // The layer's index enters the seed so that two noise layers of one clip do not play the same
  // sequence.
  Noise noise{uint32_t(seed) * 2654435761u + uint32_t(index + 1) * 40503u + 1u};
  Biquad filter;
  float phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = float(i) / rate, u = t / length;
    // The filter follows a sweep in small steps: exact enough, and far cheaper.
    if (l.filter != SoundFilter::None && i % 32 == 0)
      filter.Tune(l.filter, Glide(l.cutoff, l.cutoffEnd, u), l.resonance);
    float f = Glide(l.frequency, l.frequencyEnd, u);
    if (l.vibratoDepth > 0) f *= 1 + l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);
    float x = Oscillator(l.wave, phase, noise);
    // Phase is accumulated instead of computed from t, so glides and vibrato bend the pitch
    // without jumps in the wave. At 440 Hz each sample advances it by about 0.0092 of a cycle.
    phase += f / rate;
    phase -= std::floor(phase);
    if (l.filter != SoundFilter::None) x = filter.Step(x);
    float level = l.gain * Envelope(l, t, length);
    // The dip starts at zero, so the layer begins at full level; a depth of 0.4 takes it down to
    // 0.6 half a tremolo period later.
    if (l.tremoloDepth > 0)
      level *= 1 - l.tremoloDepth * (0.5f - 0.5f * std::cos(kTwoPi * l.tremoloRate * t));
    out[first + i] += x * level;
  }
}

}  // namespace

void SoundClip::OnLoaded(LoadContext& ctx) {
  auto check = [&](bool ok, const std::string& at, const std::string& expected, float found) {
    if (ok) return;
    ctx.SetPointer(at);
    // std::to_string writes six decimals, so trailing zeros and then a bare point are trimmed:
    // 1.500000 reads 1.5 and 2.000000 reads 2.
    std::string number = std::to_string(found);
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') number.pop_back();
    ctx.Fail("expected " + expected + ", found " + number);
  };
  check(duration > 0 && duration <= kMaxDuration, "/duration", "a duration of up to 30 seconds",
        duration);
  check(gain >= 0, "/gain", "a gain of 0 or more", gain);
  if (seamless)
    check(loopFade > 0 && loopFade <= duration / 2, "/loopFade",
          "a loop fade of up to half the duration", loopFade);
  if (layers.empty()) {
    ctx.SetPointer("/layers");
    ctx.Fail("expected at least one layer");
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    const SoundLayer& l = layers[i];
    const std::string at = "/layers/" + std::to_string(i) + "/";
    // Noise takes its samples from the generator and not from the phase, so its frequencies are
    // not checked.
    if (l.wave != Waveform::Noise) {
      check(l.frequency > 0, at + "frequency", "a frequency above 0 Hz", l.frequency);
      check(l.frequencyEnd >= 0, at + "frequencyEnd", "0 or a frequency above 0 Hz",
            l.frequencyEnd);
    }
    check(l.start >= 0 && l.start < duration, at + "start", "a start within the duration", l.start);
    for (auto [value, field] : {std::pair{l.length, "length"},
                                {l.attack, "attack"},
                                {l.decay, "decay"},
                                {l.release, "release"},
                                {l.vibratoRate, "vibratoRate"},
                                {l.tremoloRate, "tremoloRate"}})
      check(value >= 0, at + field, "0 seconds or more", value);
    check(l.sustain >= 0 && l.sustain <= 1, at + "sustain", "a level from 0 to 1", l.sustain);
    check(l.vibratoDepth >= 0 && l.vibratoDepth < 1, at + "vibratoDepth",
          "a depth from 0 to under 1", l.vibratoDepth);
    check(l.tremoloDepth >= 0 && l.tremoloDepth <= 1, at + "tremoloDepth", "a depth from 0 to 1",
          l.tremoloDepth);
    if (l.filter != SoundFilter::None) {
      check(l.cutoff >= kMinCutoff && l.cutoff <= kMaxCutoff, at + "cutoff",
            "a cutoff from 10 to 20000 Hz", l.cutoff);
      check(l.cutoffEnd == 0 || (l.cutoffEnd >= kMinCutoff && l.cutoffEnd <= kMaxCutoff),
            at + "cutoffEnd", "0 or a cutoff from 10 to 20000 Hz", l.cutoffEnd);
      check(l.resonance >= 0.1f && l.resonance <= 30, at + "resonance",
            "a resonance from 0.1 to 30", l.resonance);
    }
  }
  Synthesize();
}

void SoundClip::Synthesize() {
  const size_t length = size_t(std::lround(duration * kSampleRate));
  const size_t fade = seamless ? size_t(std::lround(loopFade * kSampleRate)) : 0;
  // A seamless clip is made longer by its fade, whose tail then blends into the start: the
  // end flows into the beginning as it flowed into the tail.
  std::vector<float> out(length + fade, 0.0f);
  for (size_t i = 0; i < layers.size(); ++i) AddLayer(layers[i], int(i), seed, out);
  // The sine and cosine weights keep the summed power even, both being about 0.707 halfway. At i =
  // 0 the result is exactly out[length], the sample that followed the last one kept, so the wrap
  // continues the wave. The tail may be cut off only after this.
  for (size_t i = 0; i < fade; ++i) {
    const float a = 0.5f * 3.14159265f * float(i) / float(fade);
    out[i] = out[i] * std::sin(a) + out[length + i] * std::cos(a);
  }
  out.resize(length);
  for (float& s : out) s *= gain;
  samples = std::move(out);
}

}  // namespace engine

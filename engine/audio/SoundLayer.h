#pragma once
// One voice of a synthesised sound: an oscillator or noise, optionally gliding in pitch and
// wobbling (vibrato) or pulsing (tremolo), shaped by an attack-decay-sustain-release envelope
// and a resonant filter whose cutoff may sweep. A clip sums its layers.

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
enum class SoundFilter { None, LowPass, HighPass, BandPass };

struct SoundLayer {
  Waveform wave = Waveform::Sine;
  float frequency = 440.0f;   // Hz at the layer's start (noise ignores it)
  float frequencyEnd = 0.0f;  // Hz at its end, gliding exponentially; 0 holds the pitch
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // fraction of the frequency
  float tremoloRate = 0.0f;   // Hz
  float tremoloDepth = 0.0f;  // 0 to 1: how far the level dips
  float gain = 1.0f;
  float start = 0.0f;   // seconds into the clip
  float length = 0.0f;  // seconds; 0 lasts to the clip's end
  float attack = 0.005f;
  float decay = 0.0f;     // seconds to fall from the peak to the sustain level; 0 holds the peak
  float sustain = 1.0f;   // level after the decay
  float release = 0.01f;  // fade at the layer's end
  SoundFilter filter = SoundFilter::None;
  float cutoff = 1000.0f;  // Hz
  float cutoffEnd = 0.0f;  // Hz at the layer's end; 0 holds the cutoff
  float resonance = 0.707f;
};

}  // namespace engine

#pragma once
// The sound pump's inner loops (Sound::RenderLocked): the levels of a
// sample period's frames and their conversion to PCM. Each comes twice:
// `portable`, plain C++ for any processor, and `sse2`, four frames at a
// time where the compiler targets SSE2. `fast` names the one the pump
// uses; the tests hold the two to the same bits.
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace qvx::frame_loops {

inline constexpr float kOutputGain = 0.9f * 32767.0f;

// The period levels write up to this many levels past `count`, so their
// destination needs that much room beyond.
inline constexpr size_t kLevelSlack = 3;

// A frame's share of a sample period, as the loops step the phase.
struct PhaseStep {
  float dphase = 0.0f;
#if defined(__SSE2__)
  // dphase added to the lanes from 1, 2 and 3 on, and to all four.
  __m128 from1{}, from2{}, from3{}, all{};
#endif
  void Set(float d) {
    dphase = d;
#if defined(__SSE2__)
    from1 = _mm_setr_ps(0.0f, d, d, d);
    from2 = _mm_setr_ps(0.0f, 0.0f, d, d);
    from3 = _mm_setr_ps(0.0f, 0.0f, 0.0f, d);
    all = _mm_set1_ps(d);
#endif
  }
};

namespace portable {

inline float AtMostOne(float v) { return v < 1.0f ? v : 1.0f; }

// Clamped to -1 .. +1, scaled, rounded half away from zero.
inline int16_t ToPcm(float level) {
  level = level > -1.0f ? level : -1.0f;
  const float v = (level < 1.0f ? level : 1.0f) * kOutputGain;
  return int16_t(v + std::copysign(0.5f, v));
}

inline void LevelsToPcm(const float* levels, int16_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = ToPcm(levels[i]);
}

// The levels of `count` frames of a period, `phase` the first one's and each
// next one dphase further: level = a + d x min(phase, 1).
inline void PeriodLevels(float* dst, size_t count, float a, float d, float phase, const PhaseStep& step) {
  for (size_t f = 0; f < count; ++f) {
    dst[f] = a + d * AtMostOne(phase);
    phase += step.dphase;
  }
}

}  // namespace portable

#if defined(__SSE2__)
namespace sse2 {

// minss is "a < b ? a : b": what the portable form gives for every number
// (no NaN arises here), without a branch.
inline float AtMostOne(float v) { return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(v), _mm_set_ss(1.0f))); }

inline void LevelsToPcm(const float* levels, int16_t* out, size_t n) {
  const __m128 low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f), gain = _mm_set1_ps(kOutputGain);
  const __m128 sign = _mm_set1_ps(-0.0f), half = _mm_set1_ps(0.5f);
  auto eight = [&](const float* at) {
    __m128i k[2];
    for (int h = 0; h < 2; ++h) {
      const __m128 v = _mm_mul_ps(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(at + 4 * h), low), high), gain);
      k[h] = _mm_cvttps_epi32(_mm_add_ps(v, _mm_or_ps(_mm_and_ps(v, sign), half)));
    }
    return _mm_packs_epi32(k[0], k[1]);  // within +-29,491: no value saturates
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), eight(levels + i));
  for (; i < n; ++i) out[i] = portable::ToPcm(levels[i]);
}

// Four frames at a time. The phases are the same sums as adding dphase
// frame by frame (x + 0 is x); up to kLevelSlack levels past `count` are
// written too.
inline void PeriodLevels(float* dst, size_t count, float a, float d, float phase, const PhaseStep& step) {
  const __m128 va = _mm_set1_ps(a), vd = _mm_set1_ps(d), one = _mm_set1_ps(1.0f);
  __m128 ph = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_set1_ps(phase), step.from1), step.from2), step.from3);
  for (size_t f = 0;;) {
    _mm_storeu_ps(dst + f, _mm_add_ps(va, _mm_mul_ps(vd, _mm_min_ps(ph, one))));
    f += 4;
    if (f >= count) break;
    // The next four go on from the last one.
    ph = _mm_add_ps(_mm_shuffle_ps(ph, ph, 0xFF), step.all);
    ph = _mm_add_ps(_mm_add_ps(_mm_add_ps(ph, step.from1), step.from2), step.from3);
  }
}

}  // namespace sse2
namespace fast = sse2;
#else
namespace fast = portable;
#endif

}  // namespace qvx::frame_loops

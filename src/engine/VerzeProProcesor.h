// Hot loops built twice, for AVX2 and for the baseline (or three times, with
// AVX-512 too), and picked when the program loads. Off under
// ThreadSanitizer: the selectors run before its runtime is ready and crash
// the process.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define KVELDOR_AVX2_A_ZAKLAD
#define KVELDOR_AVX512_AVX2_A_ZAKLAD
#else
#define KVELDOR_AVX2_A_ZAKLAD __attribute__((target_clones("avx2", "default")))
#define KVELDOR_AVX512_AVX2_A_ZAKLAD __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif

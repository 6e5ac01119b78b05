// The flight's vector helpers on plain float triples and pairs, measured
// with the fast square root (a 7-bit mantissa).
#pragma once

// out = in / |in|, or zero when the squared length is not above 0.01; out
// may be in.
void vec3_normalise(float out[3], const float in[3]);
// fast_sqrt of x² + y² + z².
float vec3_length(const float v[3]);
// out = in / |in|; a zero vector gives zero. out may be in.
void vec2_normalise(float out[2], const float in[2]);

#version 440
// A material behind a control: what lies behind it, blurred and lightly tinted, cut to a rounded
// rectangle with an antialiased edge. The backdrop arrives already downsampled, so one pass of a
// 7 × 7 Gaussian reaches a dozen points out at little cost.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 area;    // this item on the backdrop: xy its top left, zw its extent, in texture coordinates
    vec2 texel;   // one texel of the backdrop in texture coordinates
    vec2 extent;  // the item's size in points
    float radius; // corner radius in points
    vec4 tint;    // laid over the blur: rgb straight, a its weight
};
layout(binding = 1) uniform sampler2D source;

float roundedBoxDistance(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main()
{
    vec2 uv = area.xy + qt_TexCoord0 * area.zw;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int j = -3; j <= 3; ++j) {
        for (int i = -3; i <= 3; ++i) {
            // sigma 1.6 texels
            float w = exp(-float(i * i + j * j) / 5.12);
            sum += w * texture(source, uv + vec2(float(i), float(j)) * texel);
            total += w;
        }
    }
    vec4 blurred = sum / total;
    vec4 c = blurred * (1.0 - tint.a) + vec4(tint.rgb * tint.a, tint.a);

    float r = min(radius, 0.5 * min(extent.x, extent.y));
    float d = roundedBoxDistance((qt_TexCoord0 - 0.5) * extent, 0.5 * extent, r);
    float coverage = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    fragColor = c * coverage * qt_Opacity;
}

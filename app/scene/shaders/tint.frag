#version 440
// One shader for every sprite of a scene: the texture (premultiplied), coloured by the sprite's
// colour at its blend factor, faded by its alpha, multiplied by the light and moved toward the
// fog colour by the fog amount. The fog is premultiplied too, so transparent pixels stay so.
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 light;  // rgb, a = 1
    vec4 fog;    // rgb, a = fog amount
    vec4 colour; // rgb, a = colour blend factor
    float alpha;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, uv);
    c.rgb *= mix(vec3(1.0), colour.rgb, colour.a);
    c *= alpha * qt_Opacity;
    c.rgb *= light.rgb;
    c.rgb = mix(c.rgb, fog.rgb * c.a, fog.a);
    fragColor = c;
}

#version 330 core
// Grid lines fade into the background with their distance from the camera (500 m fade distance).
in vec4 fragColor;

uniform vec3 backColor;

out vec4 finalColor;

void main() {
	float d = clamp((gl_FragCoord.z / gl_FragCoord.w) / 500.0, 0.0, 1.0);
	finalColor = vec4(mix(fragColor.rgb, backColor, d), 1.0);
}

#version 330 core
// Ground grid lines: the position in the model's x-y plane, one colour for all lines.
layout(location = 0) in vec3 position;

uniform mat4 worldToView;
uniform vec3 lineColor;

out vec4 fragColor;

void main() {
	gl_Position = worldToView * vec4(position, 1.0);
	fragColor = vec4(lineColor, 1.0);
}

#version 330 core
// Construction meshes: position, vertex colour and face normal per vertex.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;
layout(location = 2) in vec3 normal;

uniform mat4 worldToView;
uniform mat4 lightSpaceMatrix;

out vec3 fragPos;
out vec4 fragPosLightSpace;
out vec3 fragNormal;
out vec3 fragColor;

void main() {
	fragPos = position;
	fragPosLightSpace = lightSpaceMatrix * vec4(position, 1.0);
	fragNormal = normal;
	fragColor = color;
	gl_Position = worldToView * vec4(position, 1.0);
}

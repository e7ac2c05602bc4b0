#version 330 core
// Blinn-Phong shading with a white light; the layer's opacity is the alpha of every fragment.
in vec3 fragPos;
in vec4 fragPosLightSpace;
in vec3 fragNormal;
in vec3 fragColor;

uniform vec3 lightPos;
uniform vec3 viewPos;
uniform float opacity;

out vec4 finalColor;

void main() {
	vec3 c = fragColor;
	vec3 n = normalize(fragNormal);
	vec3 ambient = 0.15 * c;
	vec3 l = normalize(lightPos - fragPos);
	float diffuse = max(dot(l, n), 0.0);
	vec3 v = normalize(viewPos - fragPos);
	vec3 h = normalize(l + v);
	float specular = pow(max(dot(n, h), 0.0), 64.0);
	finalColor = vec4((ambient + vec3(diffuse + specular)) * c, opacity);
}

#include "Kor3DGroundGrid.h"

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

Kor3DGroundGrid::Kor3DGroundGrid() = default;
Kor3DGroundGrid::~Kor3DGroundGrid() = default;


std::vector<float> Kor3DGroundGrid::lineVertices() {
	const int lines = 1000;
	const float extent = 2500;
	const float spacing = 5000.0f / 999.0f;
	std::vector<float> v;
	v.reserve(4 * 2 * lines);
	for (int i = 0; i < lines; ++i) {
		const float y = float(double(float(i) * spacing) - 2500.0);
		v.insert(v.end(), { -extent, y, extent, y });
	}
	for (int i = 0; i < lines; ++i) {
		const float x = float(double(float(i) * spacing) - 2500.0);
		v.insert(v.end(), { x, -extent, x, extent });
	}
	return v;
}


void Kor3DGroundGrid::create(QOpenGLShaderProgram * program) {
	const std::vector<float> vertices = lineVertices();
	m_vertexCount = int(vertices.size() / 2);
	m_vao.reset(new QOpenGLVertexArrayObject);
	m_vao->create();
	m_vao->bind();
	m_buffer.reset(new QOpenGLBuffer(QOpenGLBuffer::VertexBuffer));
	m_buffer->create();
	m_buffer->bind();
	m_buffer->setUsagePattern(QOpenGLBuffer::StaticDraw);
	m_buffer->allocate(vertices.data(), int(vertices.size() * sizeof(float)));
	program->enableAttributeArray(0);
	program->setAttributeBuffer(0, GL_FLOAT, 0, 2, 0);
	m_vao->release();
	m_buffer->release();
}


void Kor3DGroundGrid::draw() {
	if (m_vao == nullptr)
		return;
	m_vao->bind();
	QOpenGLContext::currentContext()->functions()->glDrawArrays(GL_LINES, 0, m_vertexCount);
	m_vao->release();
}


void Kor3DGroundGrid::destroy() {
	if (m_vao == nullptr)
		return;
	m_vao->destroy();
	m_buffer->destroy();
	m_vao.reset();
	m_buffer.reset();
}

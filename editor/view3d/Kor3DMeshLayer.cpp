#include "Kor3DMeshLayer.h"

#include <limits>

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QQuaternion>

namespace {

/*! Half the thickness of a slab, in m. */
const float SLAB_HALF_THICKNESS = 0.005f;

QVector3D colorOf(const ZEK::Color & c) {
	return QVector3D(c.m_red / 255.0f, c.m_green / 255.0f, c.m_blue / 255.0f);
}

} // namespace


Kor3DMeshLayer::Kor3DMeshLayer() {
	clear();
}


Kor3DMeshLayer::~Kor3DMeshLayer() = default;


void Kor3DMeshLayer::clear() {
	m_vertices.clear();
	const float m = std::numeric_limits<float>::max();
	m_boundsMin = QVector3D(m, m, m);
	m_boundsMax = QVector3D(-m, -m, -m);
}


void Kor3DMeshLayer::finish() {
	m_verticesChanged = true;
	m_vertexCount = static_cast<unsigned int>(m_vertices.size());
}


void Kor3DMeshLayer::setBoxes(const std::vector<X3D_KorvinaGeometrie::Box> & boxes) {
	clear();
	for (const X3D_KorvinaGeometrie::Box & b : boxes) {
		const QVector3D lower(float(b.m_origin[0]), float(b.m_origin[1]), float(b.m_origin[2]));
		const QVector3D upper(float(b.m_origin[0]) + float(b.m_size[0]), float(b.m_origin[1]) + float(b.m_size[1]),
			float(b.m_origin[2]) + float(b.m_size[2]));
		addBox(lower, upper, colorOf(b.m_color));
	}
	finish();
}


void Kor3DMeshLayer::setSlabs(const std::vector<X3D_KorvinaGeometrie::Plane> & planes) {
	clear();
	for (const X3D_KorvinaGeometrie::Plane & p : planes)
		addSlab(p);
	finish();
}


void Kor3DMeshLayer::setPlanes(const std::vector<X3D_KorvinaGeometrie::Plane> & planes) {
	clear();
	for (const X3D_KorvinaGeometrie::Plane & p : planes)
		addPlane(p);
	finish();
}


void Kor3DMeshLayer::addBox(const QVector3D & lower, const QVector3D & upper, const QVector3D & color) {
	// corner "xyz": 0 the lower, 1 the upper value of that coordinate
	auto corner = [&](int xyz) {
		return QVector3D(xyz / 100 ? upper.x() : lower.x(), (xyz / 10) % 10 ? upper.y() : lower.y(),
			xyz % 10 ? upper.z() : lower.z());
	};
	static const int TRIANGLES[12][3] = {
		{   0, 110, 100 }, {   0,  10, 110 },	// z lower
		{   1, 101, 111 }, {   1, 111,  11 },	// z upper
		{   0, 100, 101 }, {   0, 101,   1 },	// y lower
		{  10, 111, 110 }, {  10,  11, 111 },	// y upper
		{   0,   1,  11 }, {   0,  11,  10 },	// x lower
		{ 100, 110, 111 }, { 100, 111, 101 }	// x upper
	};
	for (const auto & t : TRIANGLES)
		addTriangle(corner(t[0]), corner(t[1]), corner(t[2]), color);
}


std::vector<QVector3D> Kor3DMeshLayer::placed(const X3D_KorvinaGeometrie::Plane & plane,
	const std::vector<QVector3D> & localPoints) const
{
	const QVector3D axis(float(plane.m_rotationAxis[0]), float(plane.m_rotationAxis[1]), float(plane.m_rotationAxis[2]));
	const float degrees = float(plane.m_rotationAngle * 180.0 / 3.14159265358979323846);
	const QQuaternion rotation = QQuaternion::fromAxisAndAngle(axis, degrees);
	const QVector3D shift = QVector3D(float(plane.m_offset[0]), float(plane.m_offset[1]), float(plane.m_offset[2]))
		+ QVector3D(float(plane.m_origin[0]), float(plane.m_origin[1]), float(plane.m_origin[2]));
	std::vector<QVector3D> world;
	world.reserve(localPoints.size());
	for (const QVector3D & p : localPoints)
		world.push_back(shift + rotation.rotatedVector(p));
	return world;
}


void Kor3DMeshLayer::addSlab(const X3D_KorvinaGeometrie::Plane & plane) {
	const float w = float(plane.m_width);
	const float h = float(plane.m_height);
	const float t = SLAB_HALF_THICKNESS;
	const std::vector<QVector3D> c = placed(plane, {
		QVector3D(0, 0, -t), QVector3D(w, 0, -t), QVector3D(w, h, -t), QVector3D(0, h, -t),
		QVector3D(0, 0, t), QVector3D(w, 0, t), QVector3D(w, h, t), QVector3D(0, h, t) });
	static const int TRIANGLES[12][3] = {
		{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
		{3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}
	};
	const QVector3D color = colorOf(plane.m_color);
	for (const auto & tri : TRIANGLES)
		addTriangle(c[tri[0]], c[tri[1]], c[tri[2]], color);
}


void Kor3DMeshLayer::addPlane(const X3D_KorvinaGeometrie::Plane & plane) {
	const float w = float(plane.m_width);
	const float h = float(plane.m_height);
	const std::vector<QVector3D> c = placed(plane, {
		QVector3D(0, 0, 0), QVector3D(w, 0, 0), QVector3D(w, h, 0), QVector3D(0, h, 0) });
	// both windings, so that back-face culling keeps one of them from either side
	static const int TRIANGLES[4][3] = { {0, 2, 1}, {0, 3, 2}, {0, 1, 2}, {0, 2, 3} };
	const QVector3D color = colorOf(plane.m_color);
	for (const auto & tri : TRIANGLES)
		addTriangle(c[tri[0]], c[tri[1]], c[tri[2]], color);
}


void Kor3DMeshLayer::addTriangle(const QVector3D & a, const QVector3D & b, const QVector3D & c,
	const QVector3D & color)
{
	QVector3D n = QVector3D::crossProduct(b - a, c - a);
	if (n.isNull())
		n = QVector3D(0, 1, 0);
	else
		n.normalize();
	for (const QVector3D * p : { &a, &b, &c }) {
		m_vertices.push_back(Kor3DVertex{ p->x(), p->y(), p->z(), color.x(), color.y(), color.z(), n.x(), n.y(), n.z() });
		m_boundsMin = QVector3D(std::min(m_boundsMin.x(), p->x()), std::min(m_boundsMin.y(), p->y()),
			std::min(m_boundsMin.z(), p->z()));
		m_boundsMax = QVector3D(std::max(m_boundsMax.x(), p->x()), std::max(m_boundsMax.y(), p->y()),
			std::max(m_boundsMax.z(), p->z()));
	}
}


void Kor3DMeshLayer::createBuffers(QOpenGLShaderProgram * program) {
	if (m_buffersCreated)
		return;
	m_vao.reset(new QOpenGLVertexArrayObject);
	m_vao->create();
	m_buffer.reset(new QOpenGLBuffer(QOpenGLBuffer::VertexBuffer));
	m_buffer->create();
	m_buffersCreated = true;
	upload(program);
}


void Kor3DMeshLayer::updateBuffers(QOpenGLShaderProgram * program) {
	if (m_buffersCreated && m_verticesChanged)
		upload(program);
}


void Kor3DMeshLayer::upload(QOpenGLShaderProgram * program) {
	m_vao->bind();
	m_buffer->bind();
	m_buffer->setUsagePattern(QOpenGLBuffer::StaticDraw);
	m_buffer->allocate(m_vertices.data(), int(m_vertices.size() * sizeof(Kor3DVertex)));
	const int stride = int(sizeof(Kor3DVertex));
	for (int attribute = 0; attribute < 3; ++attribute) {
		program->enableAttributeArray(attribute);
		program->setAttributeBuffer(attribute, GL_FLOAT, attribute * 3 * int(sizeof(float)), 3, stride);
	}
	m_buffer->release();
	m_vao->release();
	m_vertexCount = static_cast<unsigned int>(m_vertices.size());
	m_verticesChanged = false;
}


void Kor3DMeshLayer::draw() {
	if (!m_buffersCreated || m_vertexCount == 0)
		return;
	m_vao->bind();
	QOpenGLContext::currentContext()->functions()->glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_vertexCount));
	m_vao->release();
}


void Kor3DMeshLayer::destroyBuffers() {
	if (!m_buffersCreated)
		return;
	m_vao->destroy();
	m_buffer->destroy();
	m_vao.reset();
	m_buffer.reset();
	m_buffersCreated = false;
	m_verticesChanged = true;
	m_vertexCount = 0;
}

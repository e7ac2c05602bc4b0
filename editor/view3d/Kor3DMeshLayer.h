#ifndef Kor3DMeshLayerH
#define Kor3DMeshLayerH

#include <memory>
#include <vector>

#include <QVector3D>

#include "Kor3DVertex.h"
#include "X3D_KorvinaGeometrie.h"

class QOpenGLBuffer;
class QOpenGLShaderProgram;
class QOpenGLVertexArrayObject;

/*! One layer of the 3D preview: the triangles of a list of boxes or rectangles (three vertices per
	triangle, outside faces counter-clockwise), their bounding box and the GPU buffer they are drawn
	from. The buffers exist only while a GL context is current around create, update, draw and
	destroy.
*/
class Kor3DMeshLayer {
public:
	Kor3DMeshLayer();
	~Kor3DMeshLayer();
	Kor3DMeshLayer(const Kor3DMeshLayer &) = delete;
	Kor3DMeshLayer & operator=(const Kor3DMeshLayer &) = delete;

	/*! Rebuilds the layer from closed boxes. */
	void setBoxes(const std::vector<X3D_KorvinaGeometrie::Box> & boxes);
	/*! Rebuilds the layer from slabs 1 cm thick centred on the rectangles. */
	void setSlabs(const std::vector<X3D_KorvinaGeometrie::Plane> & planes);
	/*! Rebuilds the layer from rectangles visible from both sides. */
	void setPlanes(const std::vector<X3D_KorvinaGeometrie::Plane> & planes);

	/*! Appends the 12 triangles of the box between the two corners. */
	void addBox(const QVector3D & lower, const QVector3D & upper, const QVector3D & color);
	/*! Appends the 12 triangles of the slab of the plane. */
	void addSlab(const X3D_KorvinaGeometrie::Plane & plane);
	/*! Appends the four triangles of the two-sided rectangle of the plane. */
	void addPlane(const X3D_KorvinaGeometrie::Plane & plane);
	/*! Appends one triangle with its face normal ((0, 1, 0) for a degenerate one). */
	void addTriangle(const QVector3D & a, const QVector3D & b, const QVector3D & c, const QVector3D & color);

	const std::vector<Kor3DVertex> & vertices() const { return m_vertices; }
	unsigned int vertexCount() const { return m_vertexCount; }
	bool isEmpty() const { return m_vertices.empty(); }
	QVector3D boundsMin() const { return m_boundsMin; }
	QVector3D boundsMax() const { return m_boundsMax; }
	bool buffersCreated() const { return m_buffersCreated; }
	bool verticesChanged() const { return m_verticesChanged; }

	/*! Creates the vertex array object and buffer and uploads, unless they exist already. */
	void createBuffers(QOpenGLShaderProgram * program);
	/*! Uploads the vertices when the buffers exist and the vertices changed. */
	void updateBuffers(QOpenGLShaderProgram * program);
	/*! Draws the triangles (nothing without buffers or vertices). */
	void draw();
	/*! Destroys the GPU objects; the next createBuffers() uploads again. */
	void destroyBuffers();

private:
	/*! Empties the vertices and resets the bounding box. */
	void clear();
	/*! The layer is complete: the count follows the vertices, an upload is due. */
	void finish();
	void upload(QOpenGLShaderProgram * program);
	/*! The world points of the local plane points (x, y, z) of the plane. */
	std::vector<QVector3D> placed(const X3D_KorvinaGeometrie::Plane & plane,
		const std::vector<QVector3D> & localPoints) const;

	std::vector<Kor3DVertex>					m_vertices;
	unsigned int								m_vertexCount = 0;
	std::unique_ptr<QOpenGLVertexArrayObject>	m_vao;
	std::unique_ptr<QOpenGLBuffer>				m_buffer;
	bool										m_buffersCreated = false;
	bool										m_verticesChanged = true;
	QVector3D									m_boundsMin;
	QVector3D									m_boundsMax;
};

#endif // Kor3DMeshLayerH

#ifndef Kor3DGroundGridH
#define Kor3DGroundGridH

#include <memory>
#include <vector>

class QOpenGLBuffer;
class QOpenGLShaderProgram;
class QOpenGLVertexArrayObject;

/*! The ground grid of the 3D view: 1000 lines in each direction across 5 km, in the model's x-y
	plane, two floats per vertex. */
class Kor3DGroundGrid {
public:
	Kor3DGroundGrid();
	~Kor3DGroundGrid();
	Kor3DGroundGrid(const Kor3DGroundGrid &) = delete;
	Kor3DGroundGrid & operator=(const Kor3DGroundGrid &) = delete;

	/*! The 4000 vertices (x, y) of the lines: first the lines parallel to x, then those parallel to y. */
	static std::vector<float> lineVertices();

	/*! Creates the GPU objects and uploads the lines (the context must be current). */
	void create(QOpenGLShaderProgram * program);
	/*! Draws the lines (nothing before create()). */
	void draw();
	void destroy();

	int vertexCount() const { return m_vertexCount; }

private:
	int											m_vertexCount = 0;
	std::unique_ptr<QOpenGLVertexArrayObject>	m_vao;
	std::unique_ptr<QOpenGLBuffer>				m_buffer;
};

#endif // Kor3DGroundGridH

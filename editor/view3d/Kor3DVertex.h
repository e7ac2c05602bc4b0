#ifndef Kor3DVertexH
#define Kor3DVertexH

/*! One vertex of a 3D preview mesh, as it lies in the vertex buffer (36 bytes, no gaps). */
struct Kor3DVertex {
	float	m_x, m_y, m_z;
	/*! Red, green, blue in 0..1. */
	float	m_r, m_g, m_b;
	/*! The face normal. */
	float	m_nx, m_ny, m_nz;
};

static_assert(sizeof(Kor3DVertex) == 36, "vertex buffer layout");

#endif // Kor3DVertexH

#ifndef ZEKMK_Matrix3DH
#define ZEKMK_Matrix3DH

namespace ZEKMK {

/*! A 3x3 matrix stored by columns: element (r, c) is m_data[r + 3*c]. */
class Matrix3D {
public:
	/*! out := M*v for v = (x, y, z); each component is (m(r,0)*x + m(r,1)*y) + m(r,2)*z. */
	void multiply(const double * v, double * out) const;

	/*! The nine values by columns. */
	double	m_data[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

} // namespace ZEKMK

#endif // ZEKMK_Matrix3DH

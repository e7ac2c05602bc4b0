#include <ZEKMK/Matrix3D.h>

namespace ZEKMK {

void Matrix3D::multiply(const double * v, double * out) const {
	const double x = v[0];
	const double y = v[1];
	const double z = v[2];
	// v and out may be the same array: compute into locals first
	const double o0 = (m_data[0]*x + m_data[3]*y) + m_data[6]*z;
	const double o1 = (m_data[1]*x + m_data[4]*y) + m_data[7]*z;
	const double o2 = (m_data[2]*x + m_data[5]*y) + m_data[8]*z;
	out[0] = o0;
	out[1] = o1;
	out[2] = o2;
}

} // namespace ZEKMK

#ifndef ZEK_matrix_3dH
#define ZEK_matrix_3dH

#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {

/*! Three-dimensional array of elements, addressed by (i, j, k) = (x, y, z) indices.
	Element (i, j, k) is element i of row j of plane k, so the raw storage is indexed [k][j][i].
	Access through at() is range tested.
*/
template <typename T>
class matrix_3d {
public:
	/*! Empty matrix. */
	matrix_3d() = default;

	/*! Matrix with xSize*ySize*zSize value-initialised elements. */
	matrix_3d(unsigned int xSize, unsigned int ySize, unsigned int zSize) :
		m_data(zSize, std::vector<std::vector<T> >(ySize, std::vector<T>(xSize))),
		m_ySize(ySize), m_xSize(xSize), m_zSize(zSize)
	{
	}

	/*! Resizes in place: elements inside the new bounds keep their values, new ones are value-initialised. */
	void resize(unsigned int xSize, unsigned int ySize, unsigned int zSize) {
		m_xSize = xSize;
		m_ySize = ySize;
		m_zSize = zSize;
		m_data.resize(zSize);
		for (std::vector<std::vector<T> > & plane : m_data) {
			plane.resize(ySize);
			for (std::vector<T> & row : plane)
				row.resize(xSize);
		}
	}

	/*! Element (i, j, k); throws a ZEK::Exception when an index is out of range. */
	T & at(unsigned int i, unsigned int j, unsigned int k) {
		if (i >= m_xSize || j >= m_ySize || k >= m_zSize)
			throw Exception(rangeMessage(i, j, k), "[ZEK::matrix_3d::at()]");
		return m_data[k][j][i];
	}

	/*! Element (i, j, k); throws a ZEK::Exception when an index is out of range. */
	const T & at(unsigned int i, unsigned int j, unsigned int k) const {
		if (i >= m_xSize || j >= m_ySize || k >= m_zSize)
			throw Exception(rangeMessage(i, j, k), "[ZEK::matrix_3d::at() const]");
		return m_data[k][j][i];
	}

	/*! Plane k without range test (elements then as [j][i]). */
	std::vector<std::vector<T> > & operator[](unsigned int k) { return m_data[k]; }
	/*! Plane k without range test (elements then as [j][i]). */
	const std::vector<std::vector<T> > & operator[](unsigned int k) const { return m_data[k]; }

	unsigned int xSize() const { return m_xSize; }
	unsigned int ySize() const { return m_ySize; }
	unsigned int zSize() const { return m_zSize; }

private:
	MessageFormatter rangeMessage(unsigned int i, unsigned int j, unsigned int k) const {
		return MessageFormatter("Matrix index [%1,%2,%3] out of range! Matrix dimensions are [%4,%5,%6].")
			.arg(i).arg(j).arg(k).arg(m_xSize).arg(m_ySize).arg(m_zSize);
	}

	/*! The elements: planes (z) of rows (y) of elements (x). */
	std::vector<std::vector<std::vector<T> > >	m_data;
	unsigned int								m_ySize = 0;
	unsigned int								m_xSize = 0;
	unsigned int								m_zSize = 0;
};

} // namespace ZEK

#endif // ZEK_matrix_3dH

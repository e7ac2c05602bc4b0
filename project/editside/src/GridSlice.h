#ifndef KORVINA_GridSliceH
#define KORVINA_GridSliceH

namespace KORVINA {

/*! Walks the elements of one slice of a 3D grid: the elements with index i in direction d
	(0 x, 1 y, 2 z), the second of the other two directions outermost.
*/
class GridSlice {
public:
	/*! Calls visit(x, y, z) for the elements of slice i of direction d of a grid with the sizes n
		until it returns true; returns whether it did. */
	template <typename Visit>
	static bool anyElement(const unsigned int n[3], int d, unsigned int i, Visit visit) {
		const int d1 = d == 0 ? 1 : 0;
		const int d2 = d == 2 ? 1 : 2;
		for (unsigned int b = 0; b < n[d2]; ++b) {
			for (unsigned int a = 0; a < n[d1]; ++a) {
				unsigned int idx[3];
				idx[d] = i;
				idx[d1] = a;
				idx[d2] = b;
				if (visit(idx[0], idx[1], idx[2]))
					return true;
			}
		}
		return false;
	}
};

} // namespace KORVINA

#endif // KORVINA_GridSliceH

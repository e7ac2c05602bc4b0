#ifndef ZEK_rectangleH
#define ZEK_rectangleH

#include <ostream>

namespace ZEK {

/*! An axis-parallel rectangle given by its four edges, e.g. a block of grid cells as
	inclusive element indices. The editor uses unsigned int with all four fields -1 for
	"no rectangle".
*/
template <typename T>
class rectangle {
public:
	/*! All four edges value-initialised (0 for numbers). */
	rectangle() = default;

	/*! Rectangle with the given edges. */
	rectangle(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

	/*! Sets all four edges. */
	void set(T l, T t, T r, T b) {
		left = l;
		top = t;
		right = r;
		bottom = b;
	}

	T left = T();
	T top = T();
	T right = T();
	T bottom = T();
};

/*! Writes the four edges separated by blanks: left top right bottom. */
template <typename T>
std::ostream & operator<<(std::ostream & out, const rectangle<T> & r) {
	return out << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
}

} // namespace ZEK

#endif // ZEK_rectangleH

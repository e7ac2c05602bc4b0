#ifndef ZEK_rectangleH
#define ZEK_rectangleH

#include <ostream>

namespace ZEK {

/*! A rectangle given by its four edges. For cell rectangles of a grid the edges are element
	indices; with unsigned types the value -1 in all four fields means "no rectangle".
*/
template <typename T>
class rectangle {
public:
	rectangle() = default;
	rectangle(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

	/*! Stores the four edges unchanged. */
	void set(T l, T t, T r, T b) {
		left = l;
		top = t;
		right = r;
		bottom = b;
	}

	bool operator==(const rectangle & other) const {
		return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
	}
	bool operator!=(const rectangle & other) const { return !(*this == other); }

	T	left = T();
	T	top = T();
	T	right = T();
	T	bottom = T();
};

/*! Writes "left top right bottom". */
template <typename T>
std::ostream & operator<<(std::ostream & out, const rectangle<T> & r) {
	return out << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
}

} // namespace ZEK

#endif // ZEK_rectangleH

#ifndef ZEK_ptr_listH
#define ZEK_ptr_listH

#include <cstddef>
#include <vector>

#include <ZEK/Exception.h>

namespace ZEK {

/*! An owning list of pointers to T, kept in insertion order.
	Destroying the list, clearing it or erasing a range of it deletes the
	pointed-to objects.
*/
template <typename T>
class ptr_list {
public:
	typedef typename std::vector<T*>::const_iterator const_iterator;

	ptr_list() = default;
	ptr_list(const ptr_list &) = delete;
	ptr_list & operator=(const ptr_list &) = delete;

	virtual ~ptr_list() { clear(); }

	/*! Appends a pointer and takes ownership of the object.
		Throws when a non-null pointer is already in the list (it would be deleted twice).
	*/
	void add(T * p) {
		if (p != nullptr) {
			for (const T * q : m_ptrs)
				if (q == p)
					throw Exception("Pointer already exists in the list.", "[ptr_list<T>::add]");
		}
		try {
			m_ptrs.push_back(p);
		}
		catch (...) {
			delete p; // ownership was handed over: do not leak on allocation failure
			throw;
		}
	}

	/*! Deletes the objects in the range [first, last) and removes their pointers. */
	void erase(std::size_t first, std::size_t last) {
		if (last > m_ptrs.size())
			last = m_ptrs.size();
		if (first >= last)
			return;
		for (std::size_t i = first; i < last; ++i)
			delete m_ptrs[i];
		m_ptrs.erase(m_ptrs.begin() + static_cast<std::ptrdiff_t>(first),
					 m_ptrs.begin() + static_cast<std::ptrdiff_t>(last));
	}

	/*! Deletes all objects. */
	void clear() {
		for (T * p : m_ptrs)
			delete p;
		m_ptrs.clear();
	}

	std::size_t size() const { return m_ptrs.size(); }
	bool empty() const { return m_ptrs.empty(); }

	T * operator[](std::size_t i) const { return m_ptrs[i]; }

	const_iterator begin() const { return m_ptrs.begin(); }
	const_iterator end() const { return m_ptrs.end(); }

private:
	std::vector<T*>		m_ptrs;
};

} // namespace ZEK

#endif // ZEK_ptr_listH

#ifndef ODEKIT_StepWindowH
#define ODEKIT_StepWindowH

#include <cstddef>
#include <iterator>
#include <vector>

namespace ODEKIT {

/*! A first-in first-out window of at most a fixed number of values, kept in one ring of storage
	allocated at construction: adding and dropping values after every integrator step allocates
	nothing (a std::deque allocates and frees a block every few dozen values).
*/
template <typename T>
class StepWindow {
public:
	/*! Forward iterator from the oldest to the newest value. */
	class const_iterator {
	public:
		typedef std::forward_iterator_tag	iterator_category;
		typedef T							value_type;
		typedef std::ptrdiff_t				difference_type;
		typedef const T *					pointer;
		typedef const T &					reference;

		const_iterator(const StepWindow * window, std::size_t pos) : m_window(window), m_pos(pos) {}
		reference operator*() const { return m_window->at(m_pos); }
		pointer operator->() const { return &m_window->at(m_pos); }
		const_iterator & operator++() { ++m_pos; return *this; }
		const_iterator operator++(int) { const_iterator old = *this; ++m_pos; return old; }
		bool operator==(const const_iterator & other) const { return m_pos == other.m_pos; }
		bool operator!=(const const_iterator & other) const { return m_pos != other.m_pos; }
	private:
		const StepWindow *	m_window;
		std::size_t			m_pos;
	};

	/*! A window for at most capacity values. */
	explicit StepWindow(std::size_t capacity) : m_ring(capacity > 0 ? capacity : 1) {}

	std::size_t capacity() const { return m_ring.size(); }
	std::size_t size() const { return m_count; }
	bool empty() const { return m_count == 0; }
	void clear() { m_first = 0; m_count = 0; }

	/*! Appends a value; when the window is full, the oldest one is dropped first. */
	void push_back(const T & value) {
		if (m_count == m_ring.size())
			pop_front();
		m_ring[(m_first + m_count) % m_ring.size()] = value;
		++m_count;
	}
	/*! Drops the oldest value (nothing for an empty window). */
	void pop_front() {
		if (m_count == 0)
			return;
		m_first = (m_first + 1) % m_ring.size();
		--m_count;
	}
	/*! The oldest and the newest value (the window must not be empty). */
	const T & front() const { return at(0); }
	const T & back() const { return at(m_count - 1); }
	/*! The value at position pos counted from the oldest. */
	const T & at(std::size_t pos) const { return m_ring[(m_first + pos) % m_ring.size()]; }

	const_iterator begin() const { return const_iterator(this, 0); }
	const_iterator end() const { return const_iterator(this, m_count); }

private:
	std::vector<T>	m_ring;
	std::size_t		m_first = 0;
	std::size_t		m_count = 0;
};

} // namespace ODEKIT

#endif // ODEKIT_StepWindowH

#ifndef PORA_PrecisionGuardH
#define PORA_PrecisionGuardH

#include <ios>
#include <ostream>

namespace PORA {

/*! Sets the precision of a stream and restores the previous one when it goes out of scope
	(used by the section writers; not installed). */
class PrecisionGuard {
public:
	PrecisionGuard(std::ostream & out, std::streamsize precision) : m_out(out), m_previous(out.precision(precision)) {}
	~PrecisionGuard() { m_out.precision(m_previous); }
	PrecisionGuard(const PrecisionGuard &) = delete;
	PrecisionGuard & operator=(const PrecisionGuard &) = delete;
private:
	std::ostream &		m_out;
	std::streamsize		m_previous;
};

} // namespace PORA

#endif // PORA_PrecisionGuardH

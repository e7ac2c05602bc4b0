#include <KORVINA_MODEL/GridMemoryLimit.h>

#include <cstddef>

#include <unistd.h>

#include <ZEK/MessageFormatter.h>

namespace KORVINA_MODEL {

namespace {

double & memoryForTests() {
	static double bytes = 0;
	return bytes;
}

/*! Bytes in GB with one decimal ("21.4 GB"). */
std::string gigabytes(double bytes) {
	const double tenths = static_cast<double>(static_cast<long long>(bytes/1e8 + 0.5));
	return ZEK::MessageFormatter("%1 GB").arg(tenths/10, 0, 'f', 1).str();
}

} // namespace


// a wall of 193 columns with heat and moisture balances: 6.6 kB per element between 10^4 and 10^5
// elements (sanitizer build); the bound leaves room for narrower bands and the sanitizer's share
const double GridMemoryLimit::BYTES_PER_ELEMENT = 2048;


double GridMemoryLimit::physicalMemory() {
	if (memoryForTests() > 0)
		return memoryForTests();
	const long pages = ::sysconf(_SC_PHYS_PAGES);
	const long pageSize = ::sysconf(_SC_PAGE_SIZE);
	if (pages <= 0 || pageSize <= 0)
		return 0;
	return static_cast<double>(pages)*static_cast<double>(pageSize);
}


std::string GridMemoryLimit::problem(unsigned int nx, unsigned int ny, unsigned int nz, double memory) {
	const double count = static_cast<double>(nx)*static_cast<double>(ny)*static_cast<double>(nz);
	const double needed = count*BYTES_PER_ELEMENT;
	if (memory <= 0 || needed <= memory)
		return std::string();
	return ZEK::MessageFormatter("The grid of %1 x %2 x %3 = %4 elements needs at least %5 of memory, more than "
								 "the %6 of this machine: use fewer grid columns or rows.")
			.arg(nx).arg(ny).arg(nz).arg(static_cast<std::size_t>(count)).arg(gigabytes(needed))
			.arg(gigabytes(memory)).str();
}


void GridMemoryLimit::setMemoryForTests(double bytes) {
	memoryForTests() = bytes;
}

} // namespace KORVINA_MODEL

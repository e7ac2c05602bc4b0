#ifndef GridMemoryLimitH
#define GridMemoryLimitH

#include <string>

namespace KORVINA_MODEL {

/*! Refuses a grid whose elements cannot fit into the memory of the machine, before the model
	allocates them: the model would otherwise grow until the system ends the process without a word.
*/
class GridMemoryLimit {
public:
	/*! Memory one grid element takes at the least while the model is set up and the integrator
		started (bytes); measured on set-ups of 10^4 and 10^5 elements, rounded down. */
	static const double BYTES_PER_ELEMENT;

	/*! The physical memory of the machine in bytes, or the figure set with setMemoryForTests(); 0
		when unknown. */
	static double physicalMemory();

	/*! The reason a grid of nx x ny x nz elements cannot be set up in memory bytes of memory, or an
		empty text when it may fit (or the memory is unknown, 0). */
	static std::string problem(unsigned int nx, unsigned int ny, unsigned int nz, double memory);

	/*! Lets physicalMemory() return bytes instead of the machine's figure; 0 restores the machine's. */
	static void setMemoryForTests(double bytes);
};

} // namespace KORVINA_MODEL

#endif // GridMemoryLimitH

#ifndef KORVINA_MODEL_ModuleOrderingH
#define KORVINA_MODEL_ModuleOrderingH

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace KORVINA_MODEL {

/*! Sorts modules into evaluation order: ascending priority, equal priorities by identifier
	(byte-wise). Modules of higher priority read what lower ones wrote for the same row.
*/
template <typename T>
void orderModules(std::vector<std::unique_ptr<T> > & modules) {
	std::stable_sort(modules.begin(), modules.end(),
		[](const std::unique_ptr<T> & a, const std::unique_ptr<T> & b) {
			const double pa = a->priority();
			const double pb = b->priority();
			if (pa != pb)
				return pa < pb;
			return std::strcmp(a->identifier(), b->identifier()) < 0;
		});
}

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleOrderingH

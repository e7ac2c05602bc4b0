#ifndef ZEKMK_SparseIndexCheckH
#define ZEKMK_SparseIndexCheckH

#include <cstddef>
#include <cstdint>

namespace ZEKMK {

/*! Result of the check of an element index table. */
enum class EIDIndexError {
	None,
	MinusOne,		///< an entry 4294967295
	Decreasing,		///< an entry smaller than its predecessor
	RepeatBroken,	///< an entry differs from its predecessor after a repeat started
	OutOfRange		///< an entry at or above n
};

/*! Checks the n*elementsPerRow entries of an element index table row by row, each row
	entry by entry; get(k) returns entry k. Returns the first fault found. */
template <typename Get>
EIDIndexError checkEIDIndexTable(std::uint64_t n, std::uint64_t elementsPerRow, Get get) {
	for (std::uint64_t i = 0; i < n; ++i) {
		const std::uint64_t base = i*elementsPerRow;
		bool repeating = false;
		for (std::uint64_t p = 0; p < elementsPerRow; ++p) {
			const std::uint32_t c = get(static_cast<std::size_t>(base + p));
			if (c == 4294967295u)
				return EIDIndexError::MinusOne;
			if (p > 0) {
				const std::uint32_t prev = get(static_cast<std::size_t>(base + p - 1));
				if (c < prev)
					return EIDIndexError::Decreasing;
				if (repeating && c != prev)
					return EIDIndexError::RepeatBroken;
				if (c == prev)
					repeating = true;
			}
			if (c >= n)
				return EIDIndexError::OutOfRange;
		}
	}
	return EIDIndexError::None;
}


/*! True when row starts and column indices form a valid compressed pattern: ia has n+1
	entries starting at 0, never decreasing and ending at nnz, and every column index is
	below n. ia(k) and ja(k) return the entries. An empty matrix (n = 0, nnz = 0) may come
	without row starts (iaCount 0). */
template <typename GetIa, typename GetJa>
bool validCompressedPattern(std::uint64_t n, std::uint64_t nnz, std::uint64_t iaCount, std::uint64_t jaCount,
							GetIa ia, GetJa ja)
{
	if (jaCount != nnz)
		return false;
	if (n == 0 && nnz == 0 && iaCount == 0)
		return true;
	if (iaCount != n + 1)
		return false;
	if (ia(0) != 0 || ia(static_cast<std::size_t>(n)) != nnz)
		return false;
	for (std::uint64_t k = 0; k < n; ++k)
		if (ia(static_cast<std::size_t>(k)) > ia(static_cast<std::size_t>(k + 1)))
			return false;
	for (std::uint64_t p = 0; p < nnz; ++p)
		if (ja(static_cast<std::size_t>(p)) >= n)
			return false;
	return true;
}

} // namespace ZEKMK

#endif // ZEKMK_SparseIndexCheckH

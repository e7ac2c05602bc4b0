#ifndef KORVINA_MODEL_ResultRowsDigestH
#define KORVINA_MODEL_ResultRowsDigestH

#include <cstdint>
#include <string>

namespace KORVINA_MODEL {

/*! The 64-bit FNV-1a digest of the rows of a result file: its bytes from the end of its header
	(a header written anew, with another creation time, leaves it as it is). A check point
	stores it with the byte count, so that a continued run tells the file the run wrote from
	one whose rows were changed or replaced since. Kept up to date as the file grows: only the
	bytes appended since the last update are read. */
class ResultRowsDigest {
public:
	/*! The digest of no bytes. */
	static const std::uint64_t EMPTY = 14695981039346656037ull;

	/*! The digest of n bytes, continuing hash. */
	static std::uint64_t add(std::uint64_t hash, const char * bytes, std::size_t n);
	/*! The digest of the name of a file (the key of its stored digest). */
	static std::uint64_t ofName(const std::string & name);
	/*! The digest of the first rowBytes bytes of the rows of the file at path (UTF-8), which
		begin at dataOffset; false when the file cannot be read or holds fewer bytes. */
	static bool ofRows(const std::string & path, std::uint64_t dataOffset, std::uint64_t rowBytes,
					   std::uint64_t & hash);

	/*! Takes in the rows of the file at path (rows from dataOffset on) written since the last
		update; begins anew for another file, another header length or a file that got shorter
		(cut back). A file that cannot be read holds no rows. */
	void update(const std::string & path, std::uint64_t dataOffset);
	/*! Takes the digest of the first rowBytes bytes of the rows of the file at path (from
		dataOffset on) as known: the next update reads only the bytes after them. */
	void assign(const std::string & path, std::uint64_t dataOffset, std::uint64_t rowBytes, std::uint64_t hash);
	/*! Forgets the bytes taken in: the next update reads the whole file (it was cut back or
		written anew). */
	void reset();

	/*! The file taken in and where its rows begin (empty and 0 before the first update). */
	const std::string & path() const { return m_path; }
	std::uint64_t dataOffset() const { return m_dataOffset; }
	std::uint64_t rowBytes() const { return m_rowBytes; }
	std::uint64_t hash() const { return m_hash; }

private:
	std::string		m_path;
	std::uint64_t	m_dataOffset = 0;
	std::uint64_t	m_rowBytes = 0;
	std::uint64_t	m_hash = EMPTY;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ResultRowsDigestH

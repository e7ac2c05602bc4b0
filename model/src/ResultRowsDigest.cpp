/*
 * Keeps a running hash over the data rows of a result file, so that appended rows can be added
 * without reading the earlier ones again. update extends the hash to the current file end, while
 * ofRows computes it afresh for a given length. m_hash always belongs to exactly the first
 * m_rowBytes bytes after m_dataOffset in m_path.
 */
#include <KORVINA_MODEL/ResultRowsDigest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace KORVINA_MODEL {

namespace {

/*! Adds the bytes of in from its position on, up to n of them (all for n = -1), to hash;
	returns the count read. */
std::uint64_t addStream(std::ifstream & in, std::uint64_t n, std::uint64_t & hash) {
	std::vector<char> buffer(1 << 16);
	std::uint64_t read = 0;
	while (read < n && in) {
		// For n = 150000 the blocks are 65536, 65536 and 18928 bytes. A short last read sets the
		// fail state, but its bytes are still counted and hashed before the loop ends.
		const std::uint64_t want = std::min<std::uint64_t>(buffer.size(), n - read);
		in.read(buffer.data(), static_cast<std::streamsize>(want));
		const std::streamsize got = in.gcount();
		if (got <= 0)
			break;
		hash = ResultRowsDigest::add(hash, buffer.data(), static_cast<std::size_t>(got));
		read += static_cast<std::uint64_t>(got);
	}
	return read;
}

} // namespace


std::uint64_t ResultRowsDigest::add(std::uint64_t hash, const char * bytes, std::size_t n) {
	for (std::size_t i = 0; i < n; ++i) {
		// The cast keeps bytes from 0x80 on from being sign-extended into the upper bits. The
		// product wraps modulo 2^64. Hashing in pieces gives the same result as hashing at once.
		hash ^= static_cast<unsigned char>(bytes[i]);
		hash *= 1099511628211ull;
	}
	return hash;
}


std::uint64_t ResultRowsDigest::ofName(const std::string & name) {
	return add(EMPTY, name.data(), name.size());
}


bool ResultRowsDigest::ofRows(const std::string & path, std::uint64_t dataOffset, std::uint64_t rowBytes,
							  std::uint64_t & hash) {
	std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
	if (!in)
		return false;
	in.seekg(static_cast<std::streamoff>(dataOffset));
	if (!in)
		return false;
	hash = EMPTY;
	// A file shorter than rowBytes gives false, with hash then covering just the bytes found.
	return addStream(in, rowBytes, hash) == rowBytes;
}


void ResultRowsDigest::update(const std::string & path, std::uint64_t dataOffset) {
	std::error_code ec;
	const std::filesystem::path fsPath = std::filesystem::u8path(path);
	const std::uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(fsPath, ec);
	const std::uint64_t rows = !ec && size > dataOffset ? size - dataOffset : 0;
	// Another file, another offset or fewer rows than already hashed force a new start. Rows
	// already hashed are not read again, so they must not change.
	if (path != m_path || dataOffset != m_dataOffset || rows < m_rowBytes) {
		m_path = path;
		m_dataOffset = dataOffset;
		reset();
	}
	if (rows == m_rowBytes)
		return;
	std::ifstream in(fsPath, std::ios::binary);
	// With an offset of 200, 800 bytes hashed and a file size of 1200, reading starts at 1000 and
	// adds 200 bytes.
	in.seekg(static_cast<std::streamoff>(dataOffset + m_rowBytes));
	if (!in)
		return;
	// Adds the count really read, so length and hash stay in step after a short read and the next
	// update continues there.
	m_rowBytes += addStream(in, rows - m_rowBytes, m_hash);
}


// Takes over a known state without touching the file; length and hash must belong together, as
// update continues from them.
void ResultRowsDigest::assign(const std::string & path, std::uint64_t dataOffset, std::uint64_t rowBytes,
							  std::uint64_t hash) {
	m_path = path;
	m_dataOffset = dataOffset;
	m_rowBytes = rowBytes;
	m_hash = hash;
}


void ResultRowsDigest::reset() {
	m_rowBytes = 0;
	m_hash = EMPTY;
}

} // namespace KORVINA_MODEL

#include "ZEK/SafeFileReplacement.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {

SafeFileReplacement::SafeFileReplacement(const ZEK::Path & target) :
	m_target(target),
	m_temporary(target + (".tmp" + std::to_string(static_cast<long long>(::getpid()))))
{
}


SafeFileReplacement::~SafeFileReplacement() {
	// runs while a failed write unwinds: nothing here may throw (a writer may have asked its
	// stream for exceptions, and the removal reports through the error code)
	if (!m_committed) {
		try {
			m_stream.exceptions(std::ios_base::goodbit);
			if (m_stream.is_open())
				m_stream.close();
		}
		catch (...) {
		}
		std::error_code ec;
		std::filesystem::remove(std::filesystem::u8path(m_temporary.str()), ec);
	}
}


std::ostream & SafeFileReplacement::open(const char * funcId, std::ios_base::openmode mode) {
	if (m_opened)
		return m_stream;
	m_opened = true;
	if (!ZEK::openOutputFileStream(m_stream, m_temporary, mode | std::ios_base::trunc))
		throw ZEK::Exception(ZEK::MessageFormatter("Couldn't create file '%1'.").arg(m_temporary), funcId);
	return m_stream;
}


void SafeFileReplacement::commit(const char * funcId) {
	if (m_committed)
		return;
	if (m_opened) {
		// flushing and closing are where a full disk shows when the last writes were buffered;
		// the result is read from the state, whatever exceptions the writer asked for
		m_stream.exceptions(std::ios_base::goodbit);
		m_stream.flush();
		m_stream.close();
		if (m_stream.fail())
			throw ZEK::Exception(ZEK::MessageFormatter("Couldn't write file '%1'.").arg(m_temporary), funcId);
	}
	std::error_code ec;
	// the new file keeps the permissions of the one it replaces
	const std::filesystem::file_status old = std::filesystem::status(std::filesystem::u8path(m_target.str()), ec);
	if (!ec && std::filesystem::is_regular_file(old))
		std::filesystem::permissions(std::filesystem::u8path(m_temporary.str()), old.permissions(), ec);
	ec.clear();
	std::filesystem::rename(std::filesystem::u8path(m_temporary.str()), std::filesystem::u8path(m_target.str()), ec);
	if (ec)
		throw ZEK::Exception(ZEK::MessageFormatter("Couldn't rename '%1' to '%2'.").arg(m_temporary).arg(m_target), funcId);
	m_committed = true;
}


void SafeFileReplacement::replace(const ZEK::Path & target, const std::string & content, const char * funcId) {
	SafeFileReplacement replacement(target);
	std::ostream & out = replacement.open(funcId);
	out.write(content.data(), static_cast<std::streamsize>(content.size()));
	replacement.commit(funcId);
}

} // namespace ZEK

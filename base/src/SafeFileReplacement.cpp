#include "ZEK/SafeFileReplacement.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {

SafeFileReplacement::SafeFileReplacement(const ZEK::Path & target) :
	m_target(target),
	m_temporary(target + (".tmp" + std::to_string(static_cast<long long>(::getpid()))))
{
}


SafeFileReplacement::~SafeFileReplacement() {
	if (!m_committed) {
		std::error_code ec;
		std::filesystem::remove(std::filesystem::u8path(m_temporary.str()), ec);
	}
}


void SafeFileReplacement::commit(const char * funcId) {
	std::error_code ec;
	std::filesystem::rename(std::filesystem::u8path(m_temporary.str()), std::filesystem::u8path(m_target.str()), ec);
	if (ec)
		throw ZEK::Exception(ZEK::MessageFormatter("Couldn't rename '%1' to '%2'.").arg(m_temporary).arg(m_target), funcId);
	m_committed = true;
}

} // namespace ZEK

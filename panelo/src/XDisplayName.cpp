#include "Panelo/XDisplayName.h"

namespace {

/*! True for a number of decimal digits only (none: false). */
bool digitsOnly(const std::string & text) {
	return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

namespace Panelo {

XDisplayName::XDisplayName(const std::string & name) :
	m_name(name)
{
	// [unix]:N[.S]; a host name or a path of its own is no local display number
	std::string rest;
	if (name.compare(0, 1, ":") == 0)
		rest = name.substr(1);
	else if (name.compare(0, 5, "unix:") == 0)
		rest = name.substr(5);
	else
		return;
	const std::size_t dot = rest.find('.');
	const std::string number = rest.substr(0, dot);
	if (!digitsOnly(number) || number.size() > 9)
		return;
	if (dot != std::string::npos && !digitsOnly(rest.substr(dot + 1)))
		return;
	m_localNumber = std::stoi(number);
}


int XDisplayName::screen() const {
	const std::size_t colon = m_name.rfind(':');
	const std::size_t dot = colon == std::string::npos ? std::string::npos : m_name.find('.', colon);
	if (dot == std::string::npos || !digitsOnly(m_name.substr(dot + 1)) || m_name.size() - dot > 10)
		return 0;
	return std::stoi(m_name.substr(dot + 1));
}


std::string XDisplayName::serverSocketPath() const {
	return m_localNumber >= 0 ? "/tmp/.X11-unix/X" + std::to_string(m_localNumber) : std::string();
}

} // namespace Panelo

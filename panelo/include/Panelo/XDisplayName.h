#ifndef Panelo_XDisplayNameH
#define Panelo_XDisplayNameH

#include <string>

namespace Panelo {

/*! The name of an X display as a program is given it ("[host]:N[.S]", "unix:N[.S]"; empty: none
	named), and what it says of a display of this machine: its number and its server's socket.
*/
class XDisplayName {
public:
	/*! No display named. */
	XDisplayName() = default;
	explicit XDisplayName(const std::string & name);

	/*! The name as it was given. */
	const std::string & name() const { return m_name; }
	/*! True when no display is named. */
	bool empty() const { return m_name.empty(); }
	/*! The number of a display of this machine (":N", ":N.S", "unix:N", "unix:N.S"); -1 for one on
		another host, one given by a socket path of its own, and a name that is none. */
	int localNumber() const { return m_localNumber; }
	/*! The screen the name gives (".S" after the display's number; 0 for none). */
	int screen() const;
	/*! The path of the socket of the local display's server (empty: not a local display). */
	std::string serverSocketPath() const;

private:
	std::string	m_name;
	int			m_localNumber = -1;
};

} // namespace Panelo

#endif // Panelo_XDisplayNameH

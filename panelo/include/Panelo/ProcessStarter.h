#ifndef Panelo_ProcessStarterH
#define Panelo_ProcessStarterH

#include <functional>

#include <QString>
#include <QStringList>

namespace Panelo {

/*! Starts external programs as detached processes, never through a shell.
	The starting function is replaceable, so that tests can record what would be started.
*/
class ProcessStarter {
public:
	/*! Signature of a starting function: program and its arguments; true when started. */
	using StartFunction = std::function<bool(const QString & program, const QStringList & arguments)>;

	/*! Starts the program with the arguments through the current starting function. */
	static bool startDetached(const QString & program, const QStringList & arguments);

	/*! Replaces the starting function; an empty function restores QProcess::startDetached. */
	static void setStartFunction(StartFunction f);
};

} // namespace Panelo

#endif // Panelo_ProcessStarterH

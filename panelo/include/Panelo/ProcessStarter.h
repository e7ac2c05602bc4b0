#ifndef Panelo_ProcessStarterH
#define Panelo_ProcessStarterH

#include <functional>

#include <QString>
#include <QStringList>

namespace Panelo {

/*! Starts external programs as detached processes, never through a shell.
	The starting functions are replaceable, so that tests can record what would be started.
*/
class ProcessStarter {
public:
	/*! Signature of a starting function: program and its arguments; true when started. */
	using StartFunction = std::function<bool(const QString & program, const QStringList & arguments)>;
	/*! Signature of a starting function that reports the started process: program, its
		arguments and the process id (set only when started); true when started. */
	using StartWithIdFunction = std::function<bool(const QString & program, const QStringList & arguments,
		qint64 & processId)>;

	/*! The nice value that startDetachedLowPriority() gives the started process. */
	static constexpr int LOW_PRIORITY_NICE = 10;

	/*! Starts the program with the arguments through the current starting function. */
	static bool startDetached(const QString & program, const QStringList & arguments);

	/*! Replaces the starting function; an empty function restores QProcess::startDetached. */
	static void setStartFunction(StartFunction f);

	/*! Starts the program with the arguments as a detached process at nice LOW_PRIORITY_NICE
		(the priority is lowered before the program runs), through the current starting function.
		A program name without "/" is looked up on PATH. True once the program has been executed;
		processId then holds its id. False, with processId unchanged, when it cannot be started.
	*/
	static bool startDetachedLowPriority(const QString & program, const QStringList & arguments, qint64 & processId);

	/*! Replaces the starting function of startDetachedLowPriority(); an empty function restores
		the built-in start. */
	static void setStartWithIdFunction(StartWithIdFunction f);
};

} // namespace Panelo

#endif // Panelo_ProcessStarterH

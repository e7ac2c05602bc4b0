#ifndef ODEKIT_StatisticsFormatH
#define ODEKIT_StatisticsFormatH

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZEK {
	class MessageHandler;
	class Path;
}

namespace ODEKIT {

/*! True when a message of that verbosity level reaches the console or the log file of the active
	message handler; detail messages in step loops are only composed then. */
bool messageLevelShown(int verbosity);

/*! Posts a count line of the final statistics ("... =                          %1") with the
	count right-aligned in 8 characters, as a progress message with verbosity level 1. */
void postMetricsCountLine(const char * text, long long count, const char * location);

/*! Posts a time line of the final statistics ("... = %1 (%2 %%)  %3"): %1 the seconds as a
	duration in unit, right-aligned in 13 characters, %2 the share of totalSeconds in percent
	(fixed, 2 decimals, width 5), %3 the count right-aligned in 8 characters (left out when
	the text has no %3). */
void postMetricsTimeLine(const char * text, double seconds, double totalSeconds, const std::string & unit,
						 long long count, const char * location);

/*! Opens the statistics file of a component in logDir: appended on restart, else truncated.
	Without a log directory no file is opened (null), so that nothing is written elsewhere. A file
	that cannot be opened gives a stream in the failed state. A continued run appends after the
	file's last complete line (an unfinished last line is left out); a file that is missing or
	holds no complete line is written anew and restart is set to false, so that the caller writes
	the header again. The stream is watched (see openLogFile()); a file written anew keeps the
	earlier file aside while the stream is open, so that a run writing no output of its own gives it
	back (keepEarlierLogFiles()); whose writes failed, it keeps this run's whole rows (a
	continuation of this run appends to them), not the earlier file. What a killed run left for the
	file's name is taken up first (see takeUpLogFileLeftovers()). Within a StatisticsContinuation the
	continued file keeps of the earlier rows those up to its check point time, and the earlier
	file stays aside while the stream is open: keepEarlierLogFiles() gives it back as it was.
	Where the copy this takes does not fit (a full disk), a file of one name is continued in place
	and cut back to the check point before its first line (one that got no line is given back
	whole; one that got lines cannot be given back); one that cannot be
	continued (shared with a backup through a hard link) stays as it was, and its warning and
	logFileCutMessage() say that it holds rows of an earlier run after the check point. */
std::unique_ptr<std::ofstream> openStatisticsFile(const ZEK::Path & logDir, const char * fileName, bool & restart);

/*! What killed runs of processes that are gone left for a log file written along the way (the
	progress file, a statistics file): the earlier file such a run kept aside comes back at its name
	when the file there holds no row of its own (nothing, a line cut, its header, the earlier rows it
	began with); else it goes, with the run's temporary files (see
	ZEK::SafeFileReplacement::removeStaleTemporariesOf()). */
void takeUpLogFileLeftovers(const ZEK::Path & path);

/*! What killed runs of processes that are gone left for the statistics files in logDir (see
	StatisticsFileNames::all()), as openStatisticsFile() takes it up for its file: the earlier file
	a continuation killed before its first row kept comes back at its name, the rest of their
	temporary and kept files goes (see takeUpLogFileLeftovers()). For the start of a run, whichever
	files it writes then. */
void takeUpStatisticsLeftovers(const ZEK::Path & logDir);

/*! Within a StatisticsContinuation: the statistics files in logDir (see StatisticsFileNames::all())
	this process holds no stream of, the files of another integrator or solver an earlier run
	wrote, are continued as openStatisticsFile() continues them, with no line of their own: they
	keep the earlier rows up to the check point (a continuation failing before its first output
	gives them back, keepEarlierLogFiles()), or say that they hold rows after it. The streams keep
	them so until they are closed. A file without a whole row up to the check point stays as it is. */
std::vector<std::unique_ptr<std::ofstream>> continueOtherStatisticsFiles(const ZEK::Path & logDir);

/*! Opens a log file the run writes along the way (statistics, progress, summary) as a new
	file in the old one's place (other hard links of the old file keep their content; appended,
	the new file starts with the old one's complete lines; write-protected files and FIFOs are
	refused with a warning, and a file that cannot be opened gets no line) and watches it: failedLogFiles() names it when one of its writes failed (a full disk). When its
	stream is closed, a watched file whose writes failed is cut back to its last complete line
	when it was continued from an earlier run's lines, which stay; one this run began anew is
	removed. A continued run never appends to a cut line. A file written anew (truncated: the
	summary, the progress file) keeps the earlier file until the stream closes: when one of its
	writes failed, the earlier file comes back at the name whole. What a killed run left for the
	name is taken up first (see takeUpLogFileLeftovers()). */
std::unique_ptr<std::ofstream> openLogFile(const ZEK::Path & path, std::ios_base::openmode mode);

/*! Opens a log file the run writes in one go (the summary) for a new content: the lines go to
	a temporary file beside it, which replaces the earlier file only when the stream closes with
	every write through (other hard links keep the earlier file; a link at the name is replaced).
	Until then, and whenever a write or the replacement fails, the earlier file stays at the name
	whole; failedLogFiles() names the file then, logFileLossReason() gives a refusal's reason
	(a folder at the name, say). */
std::unique_ptr<std::ofstream> openWholeLogFile(const ZEK::Path & path);

/*! For a run that writes no output of its own (refused, with nothing left to continue, or failing
	before its first output after its start): the log files below
	folder that this process writes anew along the way (openLogFile() truncating, the progress
	file; openStatisticsFile() of a plain run) or continues from a check point (openStatisticsFile()
	within a StatisticsContinuation)
	and holds open get their earlier files back as they were, byte for byte (also one that held
	no whole line, a file a killed run left empty or cut; one that was not there before is removed
	again); their streams take no more lines and are not named as cut. */
void keepEarlierLogFiles(const std::string & folder);

/*! For a run that wrote rows of its own: the log files below folder that it was to write anew but
	could not (not opened, a failed write of a file written in one go, or one given back whole after a
	failed write), where the earlier run's file stayed at the name, are removed, each said in a
	warning: the run's results never have an earlier run's statistics or summary beside them under
	that name. A write-protected file stays (a user's). */
void setAsideEarlierLogFiles(const std::string & folder);

/*! True while a log file stream of this process writes the file at the path: open on it, and the
	file at the name is still the one it opened. A file at the name no stream writes is another
	run's (or a user's). */
bool logFileOfThisProcessAt(const std::string & path);

/*! With the first row of a run whose log files below folder are written anew (a fresh run): each
	such file of this process drops the earlier file it kept, so that from now on a failed write
	keeps this run's whole rows, a run ending on a failure without its summary gives no earlier file
	back, and neither does the next start after a kill. Returns the kept earlier files that could
	not be removed (each with the reason), which stay under their hidden names. */
std::vector<std::pair<std::string, int>> dropEarlierFilesOfLogFilesWrittenAnew(const std::string & folder);

/*! Flushes the watched log files and returns the paths of those with a failed write in this
	process (also of streams closed already), each once, in the order of their failure. */
std::vector<std::string> failedLogFiles();

/*! True when the reason a watched log file could not be opened was told in a warning then (see
	logFileCutMessage()): the closing lines of the run name it no more. */
bool logFileRefusalTold(const std::string & path);

/*! The system's error number of the first failed write of a watched log file (ENOSPC, say); 0
	when none failed or its reason was not seen. */
int logFileWriteError(const std::string & path);

/*! Why a watched log file stopped being its stream's own ("Couldn't write file '<path>': it was
	removed or renamed while it was written.", say); empty when it stayed its own. */
std::string logFileLossReason(const std::string & path);

/*! "Couldn't write log file '<path>' completely: <the reason>." The reason is the cause of
	lossReason when one is given (the file was renamed away or replaced: "... completely: it was
	removed or renamed while it was written."), else the system's text of the error number
	(none when it is 0); "the log file" for an empty path. */
std::string logFileCutMessage(const std::string & path, int error, const std::string & lossReason = std::string());

/*! The message of logFileCutMessage() for the log file of the handler, with its reason; for a
	handler whose log file could not be created at all, that its messages went to the screen only. */
std::string logFileCutMessage(const ZEK::MessageHandler & handler);

/*! The message of logFileCutMessage() for a watched log file, with its reason; for one that
	could not be opened at all, the reason it was refused with (nothing of it was written). */
std::string logFileCutMessage(const std::string & path);

/*! Writes a statistics value right-aligned in width characters: fixed with the given decimals,
	or scientific with the given digits when scientific is true. A value that is not a number
	is written as "nan". The stream's format flags are restored afterwards. */
void writeStatisticsValue(std::ostream & out, double value, int width, bool scientific, int precision);

/*! Writes a step size like writeStatisticsValue(): below 1e-5 s scientific with sciDigits,
	else fixed with fixedDecimals. */
void writeStatisticsStepSize(std::ostream & out, double dt, int width, int sciDigits, int fixedDecimals);

} // namespace ODEKIT

#endif // ODEKIT_StatisticsFormatH

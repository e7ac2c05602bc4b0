#ifndef KORVINA_FileNameCheckH
#define KORVINA_FileNameCheckH

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace KORVINA {

/*! The longest name (in bytes, UTF-8) that becomes a file name: with an ending, a number or a
	text appended and the mark of a temporary file, the file name stays within the 255 bytes
	file systems take.
*/
constexpr std::size_t MAX_FILE_NAME_BYTES = 200;

/*! Checks a name from a project file that is later used as (part of) a file name.
	A name is refused when it contains a path separator ("/" or "\"), the sequence "..",
	a control character or NUL, when it is "." or when it is longer than MAX_FILE_NAME_BYTES,
	so that a file written under that name always stays in its intended directory and can
	be written at all.
	\param name The name to check.
	\param reason Receives a short English reason when the name is refused (may be null).
	\return True when the name can be used as a file name.
*/
bool isSafeFileName(const std::string & name, std::string * reason = nullptr);

/*! Throws a ZEK::Exception "Invalid name '%1' of %2: %3" (what = e.g. "climate condition")
	at the given location when isSafeFileName() refuses the name.
*/
void checkSafeFileName(const std::string & name, const std::string & what, const char * location);

/*! Name of the result file of the output with the given name, in the results directory: the
	name without the blanks at its end and without one ending ".k6o", ".k6b" or ".out" (and the
	blanks before it), followed by ".k6b" for the binary form or ".k6o" for the text form.
	"Flux", "Flux.k6o", "Flux.out " all give "Flux.k6o".
*/
std::string resultFileName(const std::string & outputName, bool binary);

/*! isSafeFileName() for the name of an output, which also refuses a name of which nothing but an
	ending is left for resultFileName() (".k6o", " .out"): its file would be written beside the
	results directory. An empty name is refused ("the name is empty").
*/
bool isSafeOutputFileName(const std::string & name, std::string * reason = nullptr);

/*! "Output files 'A' and 'A.k6o' would both be written to 'results/A.k6o': ..." for the first two
	names of the list whose result files (resultFileName()) are one, empty when there are none.
	Equal names count as well; the caller refuses the names before any result file is written, as
	the later file would otherwise replace the earlier one.
*/
std::string resultFileClash(const std::vector<std::string> & outputNames, bool binary);

/*! "Interfaces 'A:B' and 'A?B' would both write the generated climate file 'A_B_....ccd': ..." for
	the first two entries (interface name, generated climate file name) of the list whose files are
	one (compared byte for byte, as the file system does); empty when there are none.
*/
std::string generatedClimateFileClash(const std::vector<std::pair<std::string, std::string> > & interfaceFiles);

} // namespace KORVINA

#endif // KORVINA_FileNameCheckH

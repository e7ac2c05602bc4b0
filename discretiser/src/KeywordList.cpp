/*
 * Answers questions about the program's flags and options from one constant table. Keyword,
 * Description and Unit each pass a small function that picks their column to lookupRequired, which
 * searches the table through lookup and find. A pair of type name and index that has no row ends
 * in a ZEK::Exception naming both. The table is never modified, so calls do not depend on each
 * other or on their order.
 */
#include <CMD/KeywordList.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <CMD/Keywords.h>

namespace CMD {
namespace KeywordList {

namespace {

/*! One enumerator: type name, index, keyword, one-letter form, help text. */
struct Entry {
	// Together with index this forms the key of a row. Flags and options are numbered separately,
	// so the same index can occur in both groups and is not enough alone.
	const char *	enumType;
	// Compared with the enumerator's value, not with the row's position, so moving a row does not
	// change what find returns.
	int				index;
	// Long name without the leading dashes; code that builds a command line form puts "--" in
	// front.
	const char *	keyword;
	// A single blank, as for verbosity-level, means that there is no one-letter form. Letters are
	// case-sensitive: "x" is minimumX and "X" is maximumX, so a new row needs a letter not yet
	// taken in either group.
	const char *	unit;
	const char *	description;
};

// Callers pass these names as plain text and find compares them exactly, so "flags_t" without the
// "Keywords::" prefix matches no row.
const char * const FLAGS = "Keywords::flags_t";
const char * const OPTIONS = "Keywords::options_t";

/*! The vocabulary, in enumerator order; every lookup derives from it. */
const Entry KEYWORDS[] = {
	{ FLAGS, Keywords::F_AllBoundaries, "allBoundaries", "a",
		"If this flag is set, grid is also clustered near adiabatic boundaries (where no interfaces are assigned). Defaults to false." },
	{ FLAGS, Keywords::F_Left, "left", "1", "Discretise from the left." },
	{ FLAGS, Keywords::F_Right, "right", "2", "Discretise from the right." },
	{ FLAGS, Keywords::F_Top, "top", "3", "Discretise from the top." },
	{ FLAGS, Keywords::F_Bottom, "bottom", "4", "Discretise from the bottom." },
	{ FLAGS, Keywords::F_Front, "front", "5", "Discretise from the front." },
	{ FLAGS, Keywords::F_Back, "back", "6", "Discretise from the back." },
	{ FLAGS, Keywords::F_CloseOnExit, "close-on-exit", "q", "Close console window after finished or failed discretisation." },

	{ OPTIONS, Keywords::O_VerbosityLevel, "verbosity-level", " ",
		"Defines verbosity level of progress/debug messages (1 is the default)." },
	{ OPTIONS, Keywords::O_Mode, "mode", "m",
		"Selects the mode of discretisation. Options are auto, equi and vari. If equidistant discretisation is selected, "
		"options x,y,z,X,Y,Z are not used. -nXYZ, -nXYZEach or -dXYZ can be used to specify number of elements in either "
		"direction, or step sizes (only one of the three can be used)." },
	{ OPTIONS, Keywords::O_Direction, "direction", "d", "Set the directions to be discretised with variable steps. Default value is XYZ." },
	{ OPTIONS, Keywords::O_LevelOfDetail, "level-of-detail", "l",
		"Set the stretch factor of the automatic discretisation. Default value is 1.25 for all directions." },
	{ OPTIONS, Keywords::O_Selection, "selection", "c", "Select the element to be discretised." },
	{ OPTIONS, Keywords::O_StretchX, "stretchX", "F", "Set the stretch factor for the discretisation in x direction. Default value is 1.25." },
	{ OPTIONS, Keywords::O_StretchY, "stretchY", "G", "Set the stretch factor for the discretisation in y direction. Default value is 1.25." },
	{ OPTIONS, Keywords::O_StretchZ, "stretchZ", "H", "Set the stretch factor for the discretisation in z direction. Default value is 1.25." },
	{ OPTIONS, Keywords::O_MinimumX, "minimumX", "x", "Set the minimum step in x direction in metres (at least 1e-6, the smallest cell width). Default value is 0.001." },
	{ OPTIONS, Keywords::O_MinimumY, "minimumY", "y", "Set the minimum step in y direction in metres (at least 1e-6, the smallest cell width). Default value is 0.001." },
	{ OPTIONS, Keywords::O_MinimumZ, "minimumZ", "z", "Set the minimum step in z direction in metres (at least 1e-6, the smallest cell width). Default value is 0.001." },
	{ OPTIONS, Keywords::O_MaximumX, "maximumX", "X", "Set the maximum step in x direction in metres (not below the minimum step). Without it the steps have no upper limit." },
	{ OPTIONS, Keywords::O_MaximumY, "maximumY", "Y", "Set the maximum step in y direction in metres (not below the minimum step). Without it the steps have no upper limit." },
	{ OPTIONS, Keywords::O_MaximumZ, "maximumZ", "Z", "Set the maximum step in z direction in metres (not below the minimum step). Without it the steps have no upper limit." },
	{ OPTIONS, Keywords::O_NXYZ, "nXYZ", "n",
		"Set the number of elements which should be introduced in x,y,z direction, element width is calculated. "
		"This value is used for all elements in range. Please use input pattern: \"(nx,ny,nz)\"." },
	{ OPTIONS, Keywords::O_NXYZEach, "nXYZEach", "b",
		"Set the number of elements which should be introduced in x,y,z direction for each element in range, "
		"element width is calculated. Use input pattern: \"(nx,ny,nz)\"." },
	{ OPTIONS, Keywords::O_DXYZ, "dXYZ", "t",
		"Set the element width which should be introduced in x,y,z direction in meters. The layers are split into "
		"equi-distant elements of approximately the requested size (e.g. a layer with d=0.2 m discretized in 0.03 m "
		"steps, will give 7 elements with 0.028571 m each). Use input pattern: \"(dx,dy,dz)\"" },
	{ OPTIONS, Keywords::O_OutputFile, "output-file", "o", "Set the output file. If omitted, the original file is overwritten." },
};

/*! Text returned internally when the lookup finds nothing. */
const char * const KEYWORD_ERROR_STRING = "KEYWORD_ERROR_STRING: Invalid type index";

/*! The entry of the enumerator, or null. */
const Entry * find(const std::string & enumType, int index) {
	// The scan stops at the first match, so a second row with the same type and index would never
	// be seen.
	for (const Entry & e : KEYWORDS)
		if (enumType == e.enumType && e.index == index)
			return &e;
	return nullptr;
}

/*! The column of the entry, or KEYWORD_ERROR_STRING. */
template <typename F>
std::string lookup(const std::string & enumType, int index, F column) {
	const Entry * e = find(enumType, index);
	// The null case is settled before column is called, so the column functions may dereference
	// their entry freely. The pointer they return is turned into a std::string and must therefore
	// not be null.
	return e == nullptr ? std::string(KEYWORD_ERROR_STRING) : std::string(column(*e));
}

/*! The column of the entry; throws the message (%1 enumeration type, %2 index) at location
	when there is none. */
template <typename F>
std::string lookupRequired(const std::string & enumType, int index, F column, const char * message,
						   const char * location)
{
	const std::string text = lookup(enumType, index, column);
	// A miss is recognised by its text, so no column of the table may contain exactly
	// KEYWORD_ERROR_STRING; such a row would be reported as missing. A blank unit is an ordinary
	// result and passes. For type "Keywords::flags_t" and index -1 the Keyword message ends in
	// "enumeration type 'Keywords::flags_t' and index '-1'."
	if (text == KEYWORD_ERROR_STRING)
		throw ZEK::Exception(ZEK::MessageFormatter(message).arg(enumType).arg(index), location);
	return text;
}

} // namespace


// O_Mode with type "Keywords::options_t" gives "mode"; the same index with the flags type would
// give a flag's name or throw.
std::string Keyword(const std::string & enumType, int index) {
	return lookupRequired(enumType, index, [](const Entry & e) { return e.keyword; },
		"Cannot determine keyword for enumeration type '%1' and index '%2'.", "[KeywordList::Keyword]");
}


// Returns the help text as one unbroken string, so wrapping and indenting are left to the caller.
std::string Description(const std::string & enumType, int index) {
	return lookupRequired(enumType, index, [](const Entry & e) { return e.description; },
		"Cannot determine description for enumeration type '%1' and index '%2'.", "[KeywordList::Description]");
}


// Returns the one-letter form without its dash, "q" for F_CloseOnExit. Callers have to test for "
// " before building a short option, or they would produce a dash followed by a blank.
std::string Unit(const std::string & enumType, int index) {
	return lookupRequired(enumType, index, [](const Entry & e) { return e.unit; },
		"Cannot determine default unit for enumeration type '%1' and index '%2'.", "[KeywordList::Unit]");
}

} // namespace KeywordList
} // namespace CMD

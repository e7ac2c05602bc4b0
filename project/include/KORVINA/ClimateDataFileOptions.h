#ifndef KORVINA_ClimateDataFileOptionsH
#define KORVINA_ClimateDataFileOptionsH

#include <ZEK/Path.h>

namespace KORVINA {

/*! Where and how generated climate series are written as single-quantity climate files. */
struct ClimateDataFileOptions {
	/*! Directory for the generated climate files; empty = no files are written. */
	ZEK::Path	m_directory;
	/*! When set, each generated condition is switched to its written file. */
	bool		m_referToFile = false;
};

} // namespace KORVINA

#endif // KORVINA_ClimateDataFileOptionsH

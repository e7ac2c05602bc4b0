#ifndef KORVINA_FMI_OutputValuesH
#define KORVINA_FMI_OutputValuesH

#include <string>
#include <vector>

#include <cstdint>

namespace KORVINA_MODEL {
	class ModelImpl;
}

namespace TABLO {
	class Tablo;
}

namespace KORVINA_FMI {

/*! The current value of output definition index in the unit of its result file, computed without
	changing the output's accumulated values. An output without result file gives 0. Returns
	false (value untouched) when the output has nothing to provide. Throws ZEK::Exception. */
bool outputValue(KORVINA_MODEL::ModelImpl & model, unsigned int index, double & value);

/*! Removes the result-file rows after model time t, so that continuing from a restored state
	writes no duplicate or backward time point. A file that lacks rows up to t (cut or emptied by
	hand: a time of its grid without a row, or its rows ending before t) is returned as
	"'<file>': <what is missing>"; a line cut in two is removed. */
std::vector<std::string> cutResultRowsAfter(KORVINA_MODEL::ModelImpl & model, double t);

/*! The result files of the model (outputs, then pipe outputs) in a fixed order. */
std::vector<TABLO::Tablo *> resultFiles(KORVINA_MODEL::ModelImpl & model);

/*! The model time (s) of the row of a result file that ends at byte size (a whole line or
	record); false when no whole row ends there (the file was changed since). */
bool rowTimeEndingAt(KORVINA_MODEL::ModelImpl & model, const TABLO::Tablo & file, std::uintmax_t size, double & t);

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_OutputValuesH

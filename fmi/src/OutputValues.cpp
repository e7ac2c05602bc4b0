#include <KORVINA_FMI/OutputValues.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_FMI {

bool outputValue(KORVINA_MODEL::ModelImpl & model, unsigned int index, double & value) {
	if (index >= model.m_outputFiles.size() || model.m_outputFiles[index].m_file == nullptr) {
		value = 0;
		return true;
	}
	// the current values of written outputs come with the result-file output
	return false;
}


void cutResultRowsAfter(KORVINA_MODEL::ModelImpl & /*model*/, double /*t*/) {
	// result files come with the result-file output
}

} // namespace KORVINA_FMI

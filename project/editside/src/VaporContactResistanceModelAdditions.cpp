// Tests of the vapour contact resistance functions used by the material editor's tables.

#include <PORA/VaporContactResistanceModel.h>

namespace PORA {

bool VaporContactResistanceModel::firstFunctionEmpty() const {
	return m_functions[F_sdPos_rh].empty();
}


bool VaporContactResistanceModel::hasBothFunctions() const {
	return !m_functions[F_sdPos_rh].empty() && !m_functions[F_sdNeg_rh].empty();
}

} // namespace PORA

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

void ModelImpl::collectFieldConditionElementIndexes(const ZEK::matrix_3d<Element> & /*elementMatrix*/) {
	// the source modules still derive their element sets themselves (SourceElementSets)
}

} // namespace KORVINA_MODEL

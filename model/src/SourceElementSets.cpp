#include <KORVINA_MODEL/SourceElementSets.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/FieldCond.h>

namespace KORVINA_MODEL {

const FieldCondRegion & SourceElementSets::region(const KORVINA::FieldCond & fc) const {
	// few field conditions: a linear search allocates nothing and is quick
	for (const FieldCondRegion & r : m_regions)
		if (r.m_fieldCond == &fc)
			return r;
	throw ZEK::Exception(ZEK::MessageFormatter("Missing element set of field condition '%1'.").arg(fc.m_name),
						 "[SourceElementSets::region]");
}

} // namespace KORVINA_MODEL

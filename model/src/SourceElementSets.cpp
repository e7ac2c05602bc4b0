#include <KORVINA_MODEL/SourceElementSets.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/FieldCond.h>

namespace KORVINA_MODEL {

namespace {

const SourceElementSets * g_currentSets = nullptr;

} // namespace


const FieldCondRegion & SourceElementSets::region(const KORVINA::FieldCond & fc) const {
	// few field conditions: a linear search allocates nothing and is quick
	for (const FieldCondRegion & r : m_regions)
		if (r.m_fieldCond == &fc)
			return r;
	throw ZEK::Exception(ZEK::MessageFormatter("Missing element set of field condition '%1'.").arg(fc.m_name),
						 "[SourceElementSets::region]");
}


const SourceElementGeometry & SourceElementSets::geometry(unsigned int element) const {
	if (element >= m_elements.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Missing geometry of element %1.").arg(element),
							 "[SourceElementSets::geometry]");
	return m_elements[element];
}


const SourceElementSets & SourceElementSets::current() {
	static const SourceElementSets EMPTY;
	return g_currentSets != nullptr ? *g_currentSets : EMPTY;
}


void SourceElementSets::setCurrent(const SourceElementSets * sets) {
	g_currentSets = sets;
}

} // namespace KORVINA_MODEL

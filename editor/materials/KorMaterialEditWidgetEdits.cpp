// What the user changed in the material editor. The editor works on a copy that is prepared for
// the checks, the charts and the derived base parameters; the file gets the material as it was
// loaded with only the pieces the user changed taken from that copy.
#include "KorMaterialEditWidget.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace {

/*! Text of a function group as the material writer writes it. */
std::string groupText(const PORA::MaterialFunctionBase & group, int direction) {
	std::ostringstream out;
	group.write(out, 0, direction, true);
	return out.str();
}

bool sameParameter(const ZEK::Parameter & a, const ZEK::Parameter & b) {
	return a.name == b.name && a.IO_unit.id() == b.IO_unit.id() && (a.value == b.value || a.name.empty());
}

// equality of the identification's field types
template <typename T>
bool same(const T & a, const T & b) { return a == b; }
bool same(const ZEK::MultiLanguageString & a, const ZEK::MultiLanguageString & b) { return a.encodedString() == b.encodedString(); }
bool same(const ZEK::Color & a, const ZEK::Color & b) { return a.toHtml() == b.toHtml(); }
bool same(const ZEK::Path & a, const ZEK::Path & b) { return a.str() == b.str(); }
bool same(const PORA::MaterialCategory & a, const PORA::MaterialCategory & b) {
	return std::equal(std::begin(a.m_categories), std::end(a.m_categories), std::begin(b.m_categories));
}

/*! Takes each field of the identification that the user changed; true when there was one. The
	fields the user left alone keep their text as read (language tags, date forms). */
bool takeIdentification(PORA::MaterialIdentification & target, const PORA::MaterialIdentification & edited,
	const PORA::MaterialIdentification & baseline)
{
	typedef PORA::MaterialIdentification MI;
	bool changed = false;
	const auto take = [&](auto MI::* field) {
		if (!same(edited.*field, baseline.*field)) {
			target.*field = edited.*field;
			changed = true;
		}
	};
	take(&MI::m_name);
	take(&MI::m_producer);
	take(&MI::m_productID);
	take(&MI::m_investigator);
	take(&MI::m_laboratory);
	take(&MI::m_date);
	take(&MI::m_samplingDate);
	take(&MI::m_productionDate);
	take(&MI::m_sampleID);
	take(&MI::m_country);
	take(&MI::m_color);
	take(&MI::m_copyright);
	take(&MI::m_category);
	take(&MI::m_comments);
	take(&MI::m_uDirection);
	take(&MI::m_vDirection);
	take(&MI::m_wDirection);
	take(&MI::m_dbTypes);
	take(&MI::m_signatureSource);
	take(&MI::m_dataSheetSource);
	take(&MI::m_displayName);
	take(&MI::m_shortProductDescription);
	take(&MI::m_samplingContext);
	take(&MI::m_testedVariant);
	take(&MI::m_samplePreparation);
	take(&MI::m_sampleCondition);
	take(&MI::m_performedTests);
	take(&MI::m_testReportID);
	take(&MI::m_useNotes);
	take(&MI::m_updates);
	take(&MI::m_image);
	take(&MI::m_simulationInputNotes);
	take(&MI::m_manufacturerNotes);
	take(&MI::m_samplingMethod);
	take(&MI::m_flags);
	take(&MI::m_useInstead);
	take(&MI::m_qualityFlags);
	take(&MI::m_hatching);
	take(&MI::m_aquisitionID);
	take(&MI::m_frostDamageCheck);
	return changed;
}

/*! Takes the piece from the edited material when it differs from the state after loading;
	returns whether it did. */
template <typename Piece, typename Same>
bool takeChanged(Piece & target, const Piece & edited, const Piece & baseline, Same same) {
	if (same(edited, baseline))
		return false;
	target = edited;
	return true;
}

} // namespace


bool KorMaterialEditWidget::takeEdits(PORA::Material & target) const {
	const PORA::Material & e = m_material;
	const PORA::Material & b = m_baseline;
	bool changed = false;

	changed |= takeIdentification(target.m_identification, e.m_identification, b.m_identification);
	for (int i = 0; i < PORA::Material::NUM_ParaStorage; ++i)
		changed |= takeChanged(target.m_paraStorage[i], e.m_paraStorage[i], b.m_paraStorage[i], sameParameter);
	for (int i = 0; i < PORA::Material::NUM_ParaTransport; ++i)
		changed |= takeChanged(target.m_paraTransport[i], e.m_paraTransport[i], b.m_paraTransport[i], sameParameter);
	for (int i = 0; i < PORA::Material::NUM_ParaMechanical; ++i)
		changed |= takeChanged(target.m_paraMechanical[i], e.m_paraMechanical[i], b.m_paraMechanical[i], sameParameter);

	const auto sameGroup = [](int direction) {
		return [direction](const PORA::MaterialFunctionBase & x, const PORA::MaterialFunctionBase & y) {
			return groupText(x, direction) == groupText(y, direction); };
	};
	changed |= takeChanged(target.m_thermalStorage, e.m_thermalStorage, b.m_thermalStorage, sameGroup(0));
	changed |= takeChanged(target.m_moistureStorage, e.m_moistureStorage, b.m_moistureStorage, sameGroup(0));
	for (int d = 0; d < 3; ++d) {
		changed |= takeChanged(target.m_moistureTransport[d], e.m_moistureTransport[d], b.m_moistureTransport[d], sameGroup(d));
		changed |= takeChanged(target.m_thermalTransport[d], e.m_thermalTransport[d], b.m_thermalTransport[d], sameGroup(d));
		changed |= takeChanged(target.m_airTransport[d], e.m_airTransport[d], b.m_airTransport[d], sameGroup(d));
	}
	changed |= takeChanged(target.m_vaporContactResistance, e.m_vaporContactResistance, b.m_vaporContactResistance,
		sameGroup(0));
	changed |= takeChanged(target.m_anisotropy, e.m_anisotropy, b.m_anisotropy, std::equal_to<int>());
	return changed;
}


PORA::Material KorMaterialEditWidget::materialToSave() const {
	PORA::Material m = m_loaded;
	takeEdits(m);
	return m;
}


bool KorMaterialEditWidget::isModified() const {
	PORA::Material m = m_loaded;
	return takeEdits(m);
}

#ifndef KORVINA_MODEL_TESTS_SourceTestModelH
#define KORVINA_MODEL_TESTS_SourceTestModelH

// A hand-made model for source-module tests: elements with volumes, state and source rows,
// field conditions with climate references, region records and element geometry.

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/OutputFile.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/AbstractModuleSource.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/SourceElementSets.h>

#include <KorvinaTest/MessageRecorder.h>

namespace KorvinaModelTest {

class SourceTestModel {
public:
	/*! n elements of volume 1 (widths 1 m), the given state quantities; time 0. */
	SourceTestModel(unsigned int n, const std::vector<std::string> & states) {
		model.m_t = 0;
		// a hygrothermal model unless a test chooses other balances
		model.m_balanceFlags = KORVINA_MODEL::BE_ENERGY | KORVINA_MODEL::BE_MOISTURE;
		for (const std::string & s : states)
			model.m_stateQuantities.push_back(KORVINA_MODEL::QuantityKey(ZEK::Quantity::STATE, s, KORVINA_MODEL::BE_STATE));
		model.m_elements.resize(n);
		for (unsigned int i = 0; i < n; ++i) {
			model.m_elements[i].m_number = i;
			model.m_elements[i].m_i = i;
			model.m_elements[i].m_volume = 1;
			model.m_elements[i].m_dx = model.m_elements[i].m_dy = model.m_elements[i].m_dz = 1;
		}
		model.m_nElements = static_cast<int>(n);
		model.m_elementStates.assign(n, std::vector<double>(states.size(), 0));
		// room for the field conditions without moving them (elements point to them)
		model.m_project.m_conditions.m_fieldConditions.reserve(16);
		climate.reserve(64);
		materials.reserve(8);
	}

	/*! Lets the module provide and resolve its quantities and sizes the source rows. */
	void attach(KORVINA_MODEL::AbstractModuleSource & module) {
		std::set<KORVINA_MODEL::QuantityKey> keys;
		module.providedQuantities(keys);
		for (const KORVINA_MODEL::QuantityKey & k : keys)
			model.m_sourceQuantities.push_back(k);
		model.m_elementSources.assign(model.m_elements.size(), std::vector<double>(model.m_sourceQuantities.size(), -99));
		module.resolveQuantityIndices();
	}

	/*! A field condition of the model, assigned to the elements (appended to their lists), with
		a region record of their total volume. */
	KORVINA::FieldCond & addFieldCond(KORVINA::FieldCond::condition_t type, const std::string & name,
									  const std::vector<unsigned int> & elements)
	{
		std::vector<KORVINA::FieldCond> & fcs = model.m_project.m_conditions.m_fieldConditions;
		fcs.emplace_back();
		KORVINA::FieldCond & fc = fcs.back();
		fc.m_type = type;
		fc.m_name = name;
		fc.m_elementIndices = elements;
		KORVINA_MODEL::FieldCondRegion region;
		region.m_fieldCond = &fc;
		for (unsigned int e : elements) {
			model.m_elements[e].m_fieldConds.push_back(&fc);
			region.m_volume += model.m_elements[e].m_volume;
		}
		model.m_sourceElementSets.m_regions.push_back(region);
		return fc;
	}

	/*! The region record of a field condition. */
	KORVINA_MODEL::FieldCondRegion & region(const KORVINA::FieldCond & fc) {
		for (KORVINA_MODEL::FieldCondRegion & r : model.m_sourceElementSets.m_regions)
			if (r.m_fieldCond == &fc)
				return r;
		throw std::logic_error("no region");
	}

	/*! Gives fc a climate reference of the type with the current value. */
	KORVINA::ClimateCond & addClimate(KORVINA::FieldCond & fc, KORVINA::ClimateCond::condition_t type, double value) {
		climate.emplace_back();
		climate.back().m_type = type;
		climate.back().m_currentValue = value;
		fc.m_climateConds[type] = &climate.back();
		return climate.back();
	}

	/*! A material with THETA_EFF for the elements. */
	const PORA::Material & material(double thetaEff) {
		materials.emplace_back();
		materials.back().m_paraStorage[PORA::Material::MP_THETA_EFF].set("THETA_EFF", thetaEff);
		return materials.back();
	}

	/*! Appends an output definition. */
	void addOutput(const std::string & name, const std::string & quantity) {
		KORVINA::OutputFile of;
		of.m_name = name;
		of.m_quantity = quantity;
		model.m_project.m_outputs.m_outputFiles.push_back(of);
	}

	double & state(unsigned int element, const std::string & name) {
		for (std::size_t k = 0; k < model.m_stateQuantities.size(); ++k)
			if (model.m_stateQuantities[k].m_name == name)
				return model.m_elementStates[element][k];
		throw std::logic_error("no state " + name);
	}
	double source(unsigned int element, const std::string & name) const {
		for (std::size_t k = 0; k < model.m_sourceQuantities.size(); ++k)
			if (model.m_sourceQuantities[k].m_name == name)
				return model.m_elementSources[element][k];
		throw std::logic_error("no source " + name);
	}

	KorvinaTest::MessageRecorder		rec;
	KORVINA_MODEL::ModelImpl			model;
	std::vector<KORVINA::ClimateCond>	climate;
	std::vector<PORA::Material>			materials;
};

} // namespace KorvinaModelTest

#endif // KORVINA_MODEL_TESTS_SourceTestModelH

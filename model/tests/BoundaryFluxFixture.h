#ifndef KORVINA_MODEL_TESTS_BoundaryFluxFixtureH
#define KORVINA_MODEL_TESTS_BoundaryFluxFixtureH

// One element with a boundary side on each face in x: side 0 at its lower face (the element is
// the side's right element) and side 1 at its upper face (the element is the left element),
// both carrying one interface. States and boundary-flux slots are given by name.

#include <deque>
#include <string>
#include <vector>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/Interface.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/QuantityKey.h>

namespace KorvinaModelTest {

class BoundaryFluxFixture {
public:
	enum { LOWER_FACE = 0, UPPER_FACE = 1 };

	BoundaryFluxFixture(const std::vector<std::string> & states, const std::vector<std::string> & bcFluxes,
						unsigned int balanceFlags = KORVINA_MODEL::BE_ENERGY | KORVINA_MODEL::BE_MOISTURE)
	{
		using KORVINA_MODEL::QuantityKey;
		for (const std::string & name : states)
			model.m_stateQuantities.push_back(QuantityKey(ZEK::Quantity::STATE, name));
		for (const std::string & name : bcFluxes)
			model.m_boundaryFluxQuantities.push_back(QuantityKey(ZEK::Quantity::BCFLUX, name));
		model.m_balanceFlags = balanceFlags;
		model.m_t = 0;
		model.m_project.m_disc.XSteps.m_data = { 0.05 };
		model.m_project.m_disc.YSteps.m_data = { 0.2 };
		model.m_project.m_disc.ZSteps.m_data = { 1 };
		model.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef].set("IsothermalTRef", 283.15);
		// projects switch both on by default; tests switch them on where they matter
		setFlag(KORVINA::Init::F_UseKirchhoffPotential, false);
		setFlag(KORVINA::Init::F_PreventOverfilling, false);

		model.m_materials.resize(1);
		model.m_elements.resize(1);
		// the element record as the grid set-up and a "UVW" material assignment leave it: widths
		// of the discretisation and material direction U along x, V along y, W along z (without
		// an assignment the direction matrix is all zero and directional values vanish)
		KORVINA_MODEL::Element & e = model.m_elements[0];
		e.m_dx = 0.05;
		e.m_dy = 0.2;
		e.m_dz = 1;
		e.m_volume = 0.05 * 0.2;
		for (int d = 0; d < 3; ++d)
			e.m_orientation[3*d + d] = 1;
		e.m_material = &model.m_materials[0];
		model.m_elementStates.assign(1, std::vector<double>(states.size(), 0.0));

		model.m_sides.resize(2);
		for (int k = 0; k < 2; ++k) {
			model.m_sides[k].m_number = static_cast<unsigned int>(k);
			model.m_sides[k].m_area = 0.2;
			model.m_sides[k].m_distance = 0.05;
			model.m_sides[k].m_interface = &iface;
		}
		model.m_sides[LOWER_FACE].m_rightElement = 0;
		model.m_sides[UPPER_FACE].m_leftElement = 0;
		model.m_boundarySideFluxes.assign(2, std::vector<double>(bcFluxes.size(), 0.0));
		for (auto & row : model.m_boundarySideFluxes)
			model.m_sideFluxes.push_back(row.data());
		iface.m_name = "Surface";
	}

	PORA::Material & material() { return model.m_materials[0]; }

	/*! Reads a material fixture of the test data directory and prepares it. */
	void readMaterial(const std::string & file) {
		material().read(ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/" + file));
		material().prepareCalculation(true);
	}

	/*! A boundary condition assigned (last) to the interface. */
	KORVINA::BoundaryCond & addCondition(KORVINA::BoundaryCond::condition_t type, KORVINA::BoundaryCond::kind_t kind,
										 const std::string & name = "BC")
	{
		conditions.emplace_back();
		KORVINA::BoundaryCond & bc = conditions.back();
		bc.m_type = type;
		bc.m_kind = kind;
		bc.m_name = name;
		iface.m_assignedBoundaryConds[type].push_back(&bc);
		return bc;
	}

	/*! Gives the condition a climate reference with the current value. */
	void setClimate(KORVINA::BoundaryCond & bc, KORVINA::ClimateCond::condition_t type, double value) {
		climates.emplace_back();
		climates.back().m_type = type;
		climates.back().m_currentValue = value;
		bc.m_climateConds[type] = &climates.back();
	}

	static void setPara(KORVINA::BoundaryCond & bc, KORVINA::BoundaryCond::para_t p, double value) {
		bc.m_para[p].set("p", value);
	}

	void setFlag(KORVINA::Init::flag_t f, bool on) {
		model.m_project.m_init.m_flags[f].set("f", on);
	}

	double & state(const std::string & name) {
		return model.m_elementStates[0][model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, name))];
	}

	double & flux(unsigned int side, const std::string & name) {
		return model.m_sideFluxes[side][model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::BCFLUX, name))];
	}

	KORVINA_MODEL::ModelImpl				model;
	KORVINA::Interface						iface;
	std::deque<KORVINA::BoundaryCond>		conditions;
	std::deque<KORVINA::ClimateCond>		climates;
};

} // namespace KorvinaModelTest

#endif // KORVINA_MODEL_TESTS_BoundaryFluxFixtureH

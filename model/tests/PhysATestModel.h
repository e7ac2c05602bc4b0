#ifndef KORVINA_MODEL_TESTS_PhysATestModelH
#define KORVINA_MODEL_TESTS_PhysATestModelH

// A small hand-made model for the physics-module tests: a row of elements in x with the
// quantity lists, state rows and flux rows the tested modules need.

#include <set>
#include <string>
#include <vector>

#include <ZEK/Path.h>
#include <ZEK/Unit.h>

#include <KORVINA/InitialCond.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/AbstractModule.h>
#include <KORVINA_MODEL/ModelImpl.h>

namespace KorvinaModelTest {

/*! Reads a material fixture from the test data folder and prepares it for calculation. */
inline PORA::Material fixtureMaterial(const std::string & fileName, bool moistureBalance = true) {
	PORA::Material m;
	m.read(ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/" + fileName));
	m.prepareCalculation(moistureBalance);
	return m;
}

/*! A row of elements along x with the given widths (y and z widths 1 m). Inner sides get the
	numbers 0..n-2; boundary sides (added with addBoundarySide) follow. */
struct RowModel {
	explicit RowModel(const std::vector<double> & widths) {
		model.m_project.m_disc.XSteps.m_data = widths;
		model.m_project.m_disc.YSteps.m_data = { 1 };
		model.m_project.m_disc.ZSteps.m_data = { 1 };
		// tests switch on the simulation flags they need
		for (ZEK::Flag & f : model.m_project.m_init.m_flags)
			f = ZEK::Flag();
		const unsigned int n = static_cast<unsigned int>(widths.size());
		model.m_elements.resize(n);
		double x = 0;
		for (unsigned int i = 0; i < n; ++i) {
			KORVINA_MODEL::Element & e = model.m_elements[i];
			e.m_number = i;
			e.m_i = i;
			e.m_x = x + widths[i] / 2;
			e.m_y = 0.5;
			e.m_z = 0.5;
			e.m_volume = widths[i];
			e.m_dx = widths[i];
			e.m_dy = 1;
			e.m_dz = 1;
			x += widths[i];
		}
		for (unsigned int i = 0; i + 1 < n; ++i) {
			KORVINA_MODEL::Side s;
			s.m_number = static_cast<int>(i);
			s.m_direction = 0;
			s.m_area = 1;
			s.m_distance = (widths[i] + widths[i + 1]) / 2;
			s.m_weightLeft = widths[i] / (widths[i] + widths[i + 1]);
			s.m_weightRight = widths[i + 1] / (widths[i] + widths[i + 1]);
			s.m_leftElement = static_cast<int>(i);
			s.m_rightElement = static_cast<int>(i + 1);
			model.m_sides.push_back(s);
			model.m_elements[i].m_sides[KORVINA_MODEL::Element::SL_UpperX] = static_cast<int>(i);
			model.m_elements[i + 1].m_sides[KORVINA_MODEL::Element::SL_LowerX] = static_cast<int>(i);
		}
	}

	/*! Adds a boundary side at the lower (left) or upper (right) x face of the element. */
	unsigned int addBoundarySide(unsigned int element, bool upperFace, const KORVINA::Interface * iface) {
		KORVINA_MODEL::Side s;
		s.m_number = static_cast<int>(model.m_sides.size());
		s.m_direction = 0;
		s.m_area = 1;
		s.m_distance = model.m_project.m_disc.XSteps.m_data[element];
		(upperFace ? s.m_leftElement : s.m_rightElement) = static_cast<int>(element);
		s.m_interface = iface;
		s.m_boundaryElement = element;
		model.m_elements[element].m_sides[upperFace ? KORVINA_MODEL::Element::SL_UpperX
													: KORVINA_MODEL::Element::SL_LowerX] = static_cast<int>(s.m_number);
		model.m_sides.push_back(s);
		return static_cast<unsigned int>(s.m_number);
	}

	/*! Gives every element the material (stored in the model). */
	void setMaterial(const PORA::Material & m) {
		model.m_materials.assign(1, m);
		for (KORVINA_MODEL::Element & e : model.m_elements)
			e.m_material = &model.m_materials[0];
	}
	/*! Gives element i material k of model.m_materials (call after filling it). */
	void setMaterial(unsigned int i, unsigned int k) { model.m_elements[i].m_material = &model.m_materials[k]; }

	/*! Adds an initial condition (value in the given unit) to every element. */
	void addInitialCond(KORVINA::InitialCond::condition_t type, double value, const std::string & unit,
						const std::string & name = "IC") {
		KORVINA::InitialCond ic;
		ic.m_type = type;
		ic.m_name = name;
		ic.m_value = ZEK::Parameter("Value", value, unit);
		initialConds.push_back(ic);
		// pointers into the list are refreshed for every element
		for (KORVINA_MODEL::Element & e : model.m_elements) {
			e.m_initialConds.clear();
			for (const KORVINA::InitialCond & c : initialConds)
				e.m_initialConds.push_back(&c);
		}
	}

	/*! Registers the quantities of the modules, lets them resolve their indices and sizes the
		state and flux rows. Extra keys stand for quantities of other modules. */
	void setupQuantities(const std::vector<KORVINA_MODEL::AbstractModule*> & modules,
						 const std::set<KORVINA_MODEL::QuantityKey> & extra = {})
	{
		std::set<KORVINA_MODEL::QuantityKey> keys = extra;
		for (KORVINA_MODEL::AbstractModule * m : modules)
			m->providedQuantities(keys);
		for (const KORVINA_MODEL::QuantityKey & k : keys) {
			switch (k.m_type) {
				case ZEK::Quantity::STATE :		model.m_stateQuantities.push_back(k); break;
				case ZEK::Quantity::FLUX :		model.m_fluxQuantities.push_back(k); break;
				case ZEK::Quantity::BCFLUX :	model.m_boundaryFluxQuantities.push_back(k); break;
				default :						model.m_sourceQuantities.push_back(k); break;
			}
		}
		for (KORVINA_MODEL::AbstractModule * m : modules)
			m->resolveQuantityIndices();
		model.m_elementStates.assign(model.m_elements.size(),
									 std::vector<double>(model.m_stateQuantities.size(), 0.0));
		const std::size_t width = std::max(model.m_fluxQuantities.size(), model.m_boundaryFluxQuantities.size()) + 1;
		fluxRows.assign(model.m_sides.size(), std::vector<double>(width, 0.0));
		model.m_sideFluxes.clear();
		for (std::vector<double> & row : fluxRows)
			model.m_sideFluxes.push_back(row.data());
	}

	double & state(unsigned int element, const char * name) {
		return model.m_elementStates[element][model.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, name))];
	}
	double flux(unsigned int side, const char * name, ZEK::Quantity::type_t type = ZEK::Quantity::FLUX) {
		return model.m_sideFluxes[side][model.resolveQuantityIndex(ZEK::Quantity(type, name))];
	}
	double & fluxRef(unsigned int side, const char * name, ZEK::Quantity::type_t type = ZEK::Quantity::FLUX) {
		return model.m_sideFluxes[side][model.resolveQuantityIndex(ZEK::Quantity(type, name))];
	}

	KORVINA_MODEL::ModelImpl				model;
	std::vector<KORVINA::InitialCond>		initialConds;
	std::vector<std::vector<double> >		fluxRows;
};

} // namespace KorvinaModelTest

#endif // KORVINA_MODEL_TESTS_PhysATestModelH

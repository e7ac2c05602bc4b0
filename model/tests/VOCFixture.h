#ifndef KORVINA_MODEL_TESTS_VOCFixtureH
#define KORVINA_MODEL_TESTS_VOCFixtureH

// Pollutant data for the VOC module tests: the test VOC database (VOC "testvoc", datasets
// "Air", "Board" and "Screed") linked to the materials of a hand-made model.

#include <map>
#include <string>
#include <vector>

#include <KORVINA/Init.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include "PhysATestModel.h"

namespace KorvinaModelTest {

/*! Gives the model's materials the reference names (in order) and runs the pollutant set-up
	with the mapping from reference name to dataset name. */
inline void setupPollutantData(KORVINA_MODEL::ModelImpl & m, const std::vector<std::string> & names,
							   const std::map<std::string, std::string> & mapping)
{
	m.m_project.m_materials.m_materials.clear();
	for (const std::string & name : names) {
		KORVINA::MaterialReference ref;
		ref.m_displayName = name;
		m.m_project.m_materials.m_materials.push_back(ref);
	}
	m.m_project.m_placeholders["Project Directory"] = ZEK::Path(KORVINA_TEST_DATA_DIR);
	KORVINA::ModelSettingsVOC & voc = m.m_project.m_init.m_modelSettingsVOC;
	voc.m_vocDatabase = ZEK::Path("${Project Directory}/voc_pollutants.vdb");
	voc.m_vocID = "testvoc";
	voc.m_materialMapping = mapping;
	m.setupPollutants();
}

/*! A row of elements in x (widths given) of the materials "Board A" (board), "Air layer" (air),
	"Dense" (unmapped: VOC-tight, or mapped to "Screed") and "Board B" (board again), element i
	of material order[i]. The two boards share the dataset "Board". */
struct VocRow {
	explicit VocRow(bool mapDense = false, const std::vector<unsigned int> & order = { 0, 1, 2, 3 },
					const std::vector<double> & widths = { 0.1, 0.1, 0.1, 0.1 }) :
		row(widths)
	{
		KORVINA_MODEL::ModelImpl & m = row.model;
		m.m_materials = { fixtureMaterial("voc_board_951.m6", false), fixtureMaterial("voc_air_952.m6", false),
						  fixtureMaterial("voc_dense_953.m6", false), fixtureMaterial("voc_board_951.m6", false) };
		for (unsigned int i = 0; i < order.size(); ++i)
			row.setMaterial(i, order[i]);
		m.m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef] = ZEK::Parameter("IsothermalTRef", 10, "C");
		m.m_project.m_init.m_lambdaSelection = KORVINA::Init::LS_LambdaDry;
		std::map<std::string, std::string> mapping = { { "Board A", "Board" }, { "Board B", "Board" },
													   { "Air layer", "Air" } };
		if (mapDense)
			mapping["Dense"] = "Screed";
		setupPollutantData(m, { "Board A", "Air layer", "Dense", "Board B" }, mapping);
	}

	/*! Sets up the quantities of the modules and sizes the source rows. */
	void setup(const std::vector<KORVINA_MODEL::AbstractModule*> & modules,
			   const std::set<KORVINA_MODEL::QuantityKey> & extra = {})
	{
		row.setupQuantities(modules, extra);
		row.model.m_elementSources.assign(row.model.m_elements.size(),
										  std::vector<double>(row.model.m_sourceQuantities.size(), 0.0));
	}
	double & source(unsigned int element, const char * name) {
		return row.model.m_elementSources[element][row.model.resolveQuantityIndex(
			ZEK::Quantity(ZEK::Quantity::SOURCE, name))];
	}

	RowModel	row;
};

} // namespace KorvinaModelTest

#endif // KORVINA_MODEL_TESTS_VOCFixtureH

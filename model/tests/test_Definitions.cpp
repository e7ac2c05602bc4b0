/*
 * Loads a wall project of 14 cells from the test data folder and checks what ModelImpl makes of it
 * before a simulation starts. The first test stops after setupDefinitions and looks at the
 * completed assignments, surfaces, layers and interfaces. The second goes on to
 * setupDiscretization and checks the grid and the index sets that result. Both start from a Wall
 * of their own, because the setup calls change the project inside the model.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
typedef KORVINA::Assignment A;

namespace {

/*! The bundled wall: 14 cells in x, render on cells 0-2, masonry on 3-13, an engineering
	outdoor interface on the left and a detailed one on the right. */
struct Wall {
	Wall() {
		// TinyXML keeps this setting for the whole process and applies it while parsing, so it has
		// to be set before readXML.
		TiXmlBase::SetCondenseWhiteSpace(false);
		model.m_project.readXML(std::string(KORVINA_TEST_DATA_DIR) + "/Wall1D.k6p");
		model.m_dirs.resultsDir = scratch.str();
		model.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
	}
	// Members are destroyed in reverse order, so the model goes first, while its message recorder
	// and results folder still exist.
	KorvinaTest::ScratchDir			scratch;
	KorvinaTest::MessageRecorder	rec;
	ModelImpl						model;
};

} // namespace


TEST(Definitions, WallDefaultsSurfacesLayersAndInterfaces) {
	Wall w;
	// an assignment with an unset range index is dropped, a coordinate output is kept
	A broken;
	broken.m_type = A::AT_Output;
	broken.m_reference = "TemperatureProfile";
	w.model.m_project.m_assignments.m_assignments.push_back(broken);
	A point = broken;
	point.m_location = A::AL_Coordinate;
	w.model.m_project.m_assignments.m_assignments.push_back(point);

	w.model.setupDefinitions();
	const std::vector<A> & as = w.model.m_project.m_assignments.m_assignments;
	EXPECT_EQ(w.rec.count(ZEK::MessageType::Warning, "has illegal range"), 1);
	EXPECT_EQ(as.back().m_location, A::AL_Coordinate);
	ASSERT_GE(as.size(), 2u);
	EXPECT_EQ(as[0].m_reference, "Default initial relative humidity");
	EXPECT_EQ(as[1].m_reference, "Default initial temperature");
	// Cell ranges include both ends, so 13 is the last of the 14 cells.
	EXPECT_EQ(as[1].m_range.m_right, 13u);
	EXPECT_EQ(w.rec.count(ZEK::MessageType::Progress, "Default initial temperature = 20 degC\n"), 1);

	EXPECT_EQ(w.model.m_outerSurfaceIndex, 0);
	EXPECT_EQ(w.model.m_innerSurfaceIndex, -1) << "the right interface is a detailed one";
	const auto & types = w.model.m_project.m_assessment.m_selectedTypes;
	EXPECT_EQ(types.count(KORVINA::Assessment::AT_MoldGrowth), 0u) << "no inner engineering surface";
	EXPECT_EQ(types.count(KORVINA::Assessment::AT_MoistureAccumulation), 1u);
	ASSERT_EQ(w.model.m_layerRanges.size(), 2u);
	EXPECT_EQ(w.model.m_layerRanges[0].m_last, 2u);
	EXPECT_EQ(w.model.m_layerRanges[1].m_first, 3u);
	EXPECT_EQ(w.model.m_layerRanges[1].m_last, 13u);

	// The outer surface index checked above still holds although the facade is no longer an
	// engineering interface after setup. It can't be found again from the interface types at this
	// point.
	EXPECT_EQ(w.rec.count(ZEK::MessageType::Progress,
						  "Interface 'Facade' [EngineeringOutdoor] transformed to detailed model\n"), 1);
	for (const KORVINA::Interface & iface : w.model.m_project.m_conditions.m_interfaces)
		EXPECT_NE(iface.m_type, KORVINA::Interface::IT_EngineeringOutdoor) << iface.m_name;
}


TEST(Definitions, WallGridWithInterfacesAndAssessmentSets) {
	Wall w;
	w.model.setupDefinitions();
	// The material list gets one entry per project material without any being loaded. The grid
	// setup needs no more than that here.
	w.model.m_materials.resize(w.model.m_project.m_materials.m_materials.size());
	w.model.m_nBalanceEquations = 2;
	w.model.setupDiscretization();

	EXPECT_EQ(w.model.m_nElements, 14);
	EXPECT_EQ(w.model.m_nBoundarySides, 2);
	EXPECT_EQ(w.model.m_nInnerSides, 13);
	// Two balance equations for each of 14 elements give 28 unknowns.
	EXPECT_EQ(w.model.m_n, 28u);
	// every element has the two defaults in front of the project's initial conditions
	for (const Element & e : w.model.m_elements) {
		ASSERT_GE(e.m_initialConds.size(), 2u);
		EXPECT_EQ(e.m_initialConds[0]->m_name, "Default initial relative humidity");
	}
	// the total-construction assessment output collects every element
	bool found = false;
	for (const auto & entry : w.model.m_project.m_assessment.m_assessmentOutputs)
		for (const KORVINA::OutputFile & generated : entry.second)
			for (const KORVINA::OutputFile & of : w.model.m_project.m_outputs.m_outputFiles)
				if (of.m_name == generated.m_name &&
					KORVINA::Assessment::assignmentTypeOf(entry.first) == KORVINA::Assessment::AST_TotalConstruction)
				{
					EXPECT_EQ(of.m_indices.size(), 14u) << of.m_name;
					found = true;
				}
	// Without this flag the test would pass when no generated output matched by name and the size
	// check never ran.
	EXPECT_TRUE(found);
	ASSERT_EQ(w.model.m_profileLayers.size(), 1u);
	EXPECT_EQ(w.model.m_profileLayers[0].m_elementNumbers.size(), 14u);
}

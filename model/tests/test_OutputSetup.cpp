// Output set-up of a hand-made one-element model: pipe-collector result files of an interface,
// names that would leave the results directory, and output values read as control inputs.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/QuantityManager.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/OutputFile.h>

#include <TABLO/Tablo.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBCFluxHeatConduction.h>
#include <KORVINA_MODEL/OutputSensor.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
// Checks how ModelImpl::setupOutputs() turns output definitions and pipe-collector interfaces into
// result files, with the model's members filled by hand instead of by a solver run. Each test
// builds a SetupModel, adds outputs or an interface to the project, and then calls setupOutputs(),
// so additions have to come before that call. Refused set-ups are judged by the text of the thrown
// exceptions and mostly also by the absence of the file. Accepted ones are judged by the rows read
// back, the outputs opened or the value a control input receives. Time, element states and return
// temperature are set directly before the call that uses them.
typedef KORVINA::BoundaryCond BC;

namespace {

/*! One element of 1 m3 at 20 C with a temperature state; project, results and var directory are
	the scratch directory. */
struct SetupModel {
	SetupModel() {
		dir.write("p.k6p", "<Materials>\n</Discretization>\n");
		model.m_projectDir = dir.str();
		model.m_projectFileName = "p.k6p";
		model.m_dirs.resultsDir = dir.path("results");
		model.m_dirs.varDir = dir.str();
		std::filesystem::create_directories(dir.path("results"));
		model.m_materials.resize(1);
		model.m_materials[0].m_ID = 7;
		model.m_nElements = 1;
		model.m_elements.resize(1);
		model.m_elements[0].m_number = 0;
		model.m_elements[0].m_volume = 1;
		// Points into m_materials, so that vector must have its final size by now; resizing it
		// later could leave the element with a dangling pointer.
		model.m_elements[0].m_material = &model.m_materials[0];
		model.m_project.m_disc.XSteps.m_data = { 1 };
		model.m_project.m_disc.YSteps.m_data = { 1 };
		model.m_project.m_disc.ZSteps.m_data = { 1 };
		model.m_project.m_outputs.m_timeUnit = ZEK::Unit("h");
		model.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
		model.m_stateQuantities.push_back(QuantityKey(ZEK::Quantity::STATE, "Temperature", BE_STATE));
		// One row per element and one column per state quantity: [0][0] is the temperature of the
		// only element, in K.
		model.m_elementStates = { { 293.15 } };
		model.m_outputValues.assign(1, 0);
	}

	/*! An interface with pipe-collector data whose return-temperature output is switched on. */
	ModuleBCFluxHeatConduction::ModelData & addPipeInterface(const std::string & name) {
		bc.m_name = "Pipe";
		bc.m_kind = BC::BK_PipeCollectorModel;
		bc.m_outputs[BC::BO_PipeCollectorTr].set("PipeCollectorTr", true);
		bc.m_outputs[BC::BO_PipeCollectorQdot].set("PipeCollectorQdot", false);
		KORVINA::Interface iface;
		iface.m_name = name;
		model.m_project.m_conditions.m_interfaces.push_back(std::move(iface));
		ModuleBCFluxHeatConduction::ModelData * data = new ModuleBCFluxHeatConduction::ModelData;
		// The model data keep a pointer to the fixture's own bc, so a SetupModel must stay where
		// it is once an interface has been added. A second interface would share the same boundary
		// condition.
		data->m_boundaryCond = &bc;
		// The interface takes over the heap object. The returned reference therefore stays valid
		// when m_interfaces grows and moves its entries.
		model.m_project.m_conditions.m_interfaces.back().m_modelData.reset(data);
		return *data;
	}

	void addOutput(const std::string & name, KORVINA::OutputFile::time_type_t timeType) {
		KORVINA::OutputFile of;
		of.m_name = name;
		of.m_quantity = "Temperature";
		of.m_spaceType = KORVINA::OutputFile::OST_SINGLE;
		of.m_timeType = timeType;
		of.m_indices = { 0 };
		model.m_project.m_outputs.m_outputFiles.push_back(of);
	}

	// Members are destroyed in reverse order: the model with its output files and its pointers to
	// bc goes first, the scratch directory last.
	KorvinaTest::ScratchDir			dir;
	KorvinaTest::MessageRecorder	rec;
	BC								bc;
	ModelImpl						model;
};

} // namespace


TEST(OutputSetup, PipeCollectorResultFiles) {
	SetupModel s;
	ModuleBCFluxHeatConduction::ModelData & data = s.addPipeInterface("Floor");
	s.model.setupOutputs(false);
	ASSERT_EQ(s.model.m_interfaceModelOutputs.size(), 1u) << "only the output switched on";
	const std::string path = s.dir.path("results/Floor - PipeCollectorTr.k6o");

	// Changes the object the interface owns, so the next writeOutputLines() picks it up. It is in
	// K while the file holds C: 300 becomes 26.85.
	data.m_returnTemperature = 300;
	s.model.m_t = 3600;
	s.model.writeOutputLines();

	// a continued run reopens the file and appends
	s.model.setupOutputs(true);
	data.m_returnTemperature = 301;
	s.model.m_t = 7200;
	s.model.writeOutputLines();
	// Drops the output objects and with them their hold on the file before it is read back.
	s.model.m_interfaceModelOutputs.clear();

	TABLO::Tablo t;
	t.read(path);
	EXPECT_EQ(t.m_type, TABLO::Tablo::T_FIELD);
	EXPECT_EQ(t.m_quantity, "Return temperature from pipe collector");
	EXPECT_EQ(t.m_quantityKW, "");
	EXPECT_EQ(t.m_valueUnit, "C");
	EXPECT_EQ(t.m_spaceType, TABLO::Tablo::ST_SINGLE);
	EXPECT_EQ(t.m_timeType, TABLO::Tablo::TT_NONE);
	EXPECT_EQ(t.m_indices, std::vector<std::uint32_t>{ 0 });
	EXPECT_EQ(t.m_geoFile.str().substr(0, 2), "p_");
	// Two points, in seconds, show that the second set-up kept the first row and that each write
	// added one row. It is an ASSERT because data(1) below needs the second row.
	ASSERT_EQ(t.m_timePoints, (std::vector<double>{ 3600, 7200 }));
	EXPECT_NEAR(t.data(0)[0], 300 - 273.15, 1e-9);
	EXPECT_NEAR(t.data(1)[0], 301 - 273.15, 1e-9);
}


TEST(OutputSetup, NamesThatWouldLeaveTheResultsDirectory) {
	{
		SetupModel s;
		s.addPipeInterface("../Floor");
		// The expected text lists the cause first and then the context added around it, separated
		// by '|'.
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { s.model.setupOutputs(false); }),
				  "Invalid name '../Floor' of interface: the name contains a path separator, which is not allowed in a "
				  "name that is used as file name.|Error opening/creating output file #0, '../Floor - PipeCollectorTr'.");
		// 'results/../Floor - PipeCollectorTr.k6o' would resolve to the scratch directory itself,
		// so that is where a stray file would show up.
		EXPECT_FALSE(std::filesystem::exists(s.dir.path("Floor - PipeCollectorTr.k6o")));
	}
	SetupModel s;
	// A valid output comes first, so the '#1' in the message shows that outputs are counted from 0
	// and that the bad one is named.
	s.addOutput("Wall", KORVINA::OutputFile::OTT_NONE);
	s.addOutput("..", KORVINA::OutputFile::OTT_NONE);
	EXPECT_EQ(KorvinaModelTest::thrownStack([&] { s.model.setupOutputs(false); }),
			  "Invalid name '..' of output file: the name contains '..', which is not allowed in a name that is used "
			  "as file name.|Error opening/creating output file #1, '..'.");
}


// two outputs on one result file are refused before either is written: the header of the later
// replaced the results of the other
TEST(OutputSetup, OutputsWritingOneResultFileAreRefused) {
	const std::string REPLACE = ": the one written last would replace the other. Give one of them another name.";
	{
		SetupModel s;
		s.addOutput("Wall", KORVINA::OutputFile::OTT_NONE);
		// The names differ, but the result file gets the extension k6o in both cases: 'Wall' gains
		// it and 'Wall.k6o' keeps it.
		s.addOutput("Wall.k6o", KORVINA::OutputFile::OTT_NONE);
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { s.model.setupOutputs(false); }),
				  "Output files 'Wall' and 'Wall.k6o' would both be written to 'results/Wall.k6o'" + REPLACE);
		EXPECT_FALSE(std::filesystem::exists(s.dir.path("results/Wall.k6o")));
	}
	{
		// a pipe-collector output of an interface on the file of an output
		SetupModel s;
		// The extension '.out' is replaced by '.k6o', which makes this the file name of the pipe
		// output of interface 'Floor'.
		s.addOutput("Floor - PipeCollectorTr.out", KORVINA::OutputFile::OTT_NONE);
		s.addPipeInterface("Floor");
		EXPECT_EQ(KorvinaModelTest::thrownStack([&] { s.model.setupOutputs(false); }),
				  "The output file 'Floor - PipeCollectorTr.out' and the output 'Floor - PipeCollectorTr' of interface "
				  "'Floor' would both be written to 'results/Floor - PipeCollectorTr.k6o'" + REPLACE
				  + "|Error opening/creating output file #0, 'Floor - PipeCollectorTr'.");
		EXPECT_FALSE(std::filesystem::exists(s.dir.path("results/Floor - PipeCollectorTr.k6o")));
	}
	// the file of a pipe output that is switched off is free
	SetupModel s;
	// Has the name the Qdot output of 'Floor' would use; addPipeInterface() leaves that output
	// switched off, so there is no clash.
	s.addOutput("Floor - PipeCollectorQdot", KORVINA::OutputFile::OTT_NONE);
	s.addPipeInterface("Floor");
	EXPECT_NO_THROW(s.model.setupOutputs(false));
	ASSERT_EQ(s.model.m_interfaceModelOutputs.size(), 1u);
	EXPECT_EQ(s.model.m_interfaceModelOutputs[0].m_file->m_filename.filename().str(), "Floor - PipeCollectorTr.k6o");
	s.model.m_interfaceModelOutputs.clear();
}


TEST(OutputSetup, ControlInputsReadOutputsWithoutClosingTheirInterval) {
	SetupModel s;
	s.addOutput("Sensor", KORVINA::OutputFile::OTT_MEAN);
	s.model.setupOutputs(false);
	OutputFileState & state = s.model.m_outputFiles[0];
	// integrateOutputs() accumulates nothing unless this flag is set; the Mean output has to
	// switch it on during set-up.
	EXPECT_TRUE(s.model.m_haveTimeIntegratedOutputs);
	// the start as the first setTime() leaves it, then a step to 10 s at 30 C
	s.model.m_t = 0;
	s.model.m_tLastCompletedStep = 0;
	state.m_lastOutputTime = 0;
	s.model.m_elementStates[0][0] = 303.15;
	s.model.integrateOutputs(10);
	// Moved on only after integrateOutputs(10), which needs the previous step end, 0, as the start
	// of the interval it adds.
	s.model.m_tLastCompletedStep = 10;
	s.model.m_t = 10;

	double value = 0;
	ASSERT_TRUE(OutputSensor::currentValue(0, value));
	EXPECT_NEAR(value, 303.15, 1e-9);
	// If reading moved this time to 10, a row written at 20 would average over 10 to 20 instead of
	// 0 to 20.
	EXPECT_EQ(state.m_lastOutputTime, 0) << "reading does not close the mean's interval";
	// With one output, index 1 is just past the end; the sensor reports this by its return value
	// and does not throw.
	EXPECT_FALSE(OutputSensor::currentValue(1, value)) << "no such output";
}

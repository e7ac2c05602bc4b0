// fmi2SetReal before the initialisation: the library knows the variables its FMU declares in
// modelDescription.xml and refuses at the call what the initialisation would refuse, naming the
// variable. Loads KorvinaSolverFMI like an FMI host (dlopen/dlsym).

#include <filesystem>
#include <fstream>
#include <string>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <KorvinaTest/FmuHostLog.h>
#include <KorvinaTest/ScratchDir.h>

#include <KORVINA_FMI/Fmi2Api.h>

namespace fs = std::filesystem;

namespace {

const char * const GUID = "{8c4e2f7a-5b13-4d9e-a6f0-3e1b7c9d2a54}";

using KorvinaTest::FmuHostLog;

/*! The description of the test project as the editor's export writes it: the outdoor temperature
	as input with the physical range of temperatures, two outputs and the output root. */
const char * const DESCRIPTION =
	"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	"<fmiModelDescription fmiVersion=\"2.0\" modelName=\"wall\" guid=\"{8c4e2f7a-5b13-4d9e-a6f0-3e1b7c9d2a54}\">\n"
	"  <CoSimulation modelIdentifier=\"wall\"/>\n"
	"  <ModelVariables>\n"
	"    <ScalarVariable name=\"ClimateCond.Outdoor_T\" valueReference=\"101\" variability=\"continuous\" causality=\"input\">\n"
	"      <Real start=\"0\" unit=\"C\" min=\"-273.15\" max=\"200\"/>\n"
	"    </ScalarVariable>\n"
	"    <ScalarVariable name=\"Surface_T_outside\" valueReference=\"102\" variability=\"continuous\" causality=\"output\" initial=\"calculated\">\n"
	"      <Real unit=\"C\"/>\n"
	"    </ScalarVariable>\n"
	"    <ScalarVariable name=\"Surface_T_inside\" valueReference=\"103\" variability=\"continuous\" causality=\"output\" initial=\"calculated\">\n"
	"      <Real unit=\"C\"/>\n"
	"    </ScalarVariable>\n"
	"    <ScalarVariable name=\"ResultsRootDir\" valueReference=\"42\" variability=\"fixed\" causality=\"parameter\">\n"
	"      <String start=\"\"/>\n"
	"    </ScalarVariable>\n"
	"  </ModelVariables>\n"
	"  <ModelStructure/>\n"
	"</fmiModelDescription>\n";

struct Library {
	Library() {
		m_handle = ::dlopen(KORVINA_FMI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
		if (m_handle == nullptr)
			return;
		instantiate = reinterpret_cast<fmi2InstantiateTYPE *>(::dlsym(m_handle, "fmi2Instantiate"));
		freeInstance = reinterpret_cast<fmi2FreeInstanceTYPE *>(::dlsym(m_handle, "fmi2FreeInstance"));
		setString = reinterpret_cast<fmi2SetStringTYPE *>(::dlsym(m_handle, "fmi2SetString"));
		setupExperiment = reinterpret_cast<fmi2SetupExperimentTYPE *>(::dlsym(m_handle, "fmi2SetupExperiment"));
		enterInit = reinterpret_cast<fmi2EnterInitializationModeTYPE *>(::dlsym(m_handle, "fmi2EnterInitializationMode"));
		exitInit = reinterpret_cast<fmi2ExitInitializationModeTYPE *>(::dlsym(m_handle, "fmi2ExitInitializationMode"));
		getReal = reinterpret_cast<fmi2GetRealTYPE *>(::dlsym(m_handle, "fmi2GetReal"));
		setReal = reinterpret_cast<fmi2SetRealTYPE *>(::dlsym(m_handle, "fmi2SetReal"));
	}
	~Library() {
		if (m_handle != nullptr)
			::dlclose(m_handle);
	}

	void *								m_handle = nullptr;
	fmi2InstantiateTYPE *				instantiate = nullptr;
	fmi2FreeInstanceTYPE *				freeInstance = nullptr;
	fmi2SetStringTYPE *					setString = nullptr;
	fmi2SetupExperimentTYPE *			setupExperiment = nullptr;
	fmi2EnterInitializationModeTYPE *	enterInit = nullptr;
	fmi2ExitInitializationModeTYPE *	exitInit = nullptr;
	fmi2GetRealTYPE *					getReal = nullptr;
	fmi2SetRealTYPE *					setReal = nullptr;
};

class FmuSetRealRanges : public ::testing::Test {
protected:
	void SetUp() override {
		FmuHostLog::clear();
		ASSERT_NE(m_lib.m_handle, nullptr) << ::dlerror();
		ASSERT_TRUE(m_lib.setReal != nullptr && m_lib.instantiate != nullptr && m_lib.getReal != nullptr);
		const fs::path home = fs::path(m_dir.str()) / "home";
		fs::create_directories(home);
		::setenv("HOME", home.c_str(), 1);
		m_resources = fs::path(m_dir.str()) / "fmu" / "resources";
		fs::create_directories(m_resources / "materials");
		const std::string data = KORVINA_FMI_TEST_DATA_DIR;
		fs::copy_file(data + "/fmu/Project.k6p", m_resources / "Project.k6p");
		fs::copy_file(data + "/fmu/Masonry.m6", m_resources / "materials" / "Masonry.m6");
		std::ofstream(m_resources.parent_path() / "modelDescription.xml") << DESCRIPTION;
	}

	fmi2Component instantiate() {
		const std::string uri = "file://" + m_resources.string();
		return m_lib.instantiate("wall", fmi2CoSimulation, GUID, uri.c_str(), &FmuHostLog::callbacks(), fmi2False, fmi2True);
	}

	fmi2Status setReal(fmi2Component c, fmi2ValueReference vr, fmi2Real value) {
		return m_lib.setReal(c, &vr, 1, &value);
	}

	fmi2Status initialize(fmi2Component c) {
		const fmi2ValueReference rootRef = 42;
		const std::string root = (fs::path(m_dir.str()) / "out").string();
		const fmi2String rootValue = root.c_str();
		EXPECT_EQ(m_lib.setString(c, &rootRef, 1, &rootValue), fmi2OK) << FmuHostLog::text();
		EXPECT_EQ(m_lib.setupExperiment(c, fmi2False, 0, 0, fmi2False, 0), fmi2OK) << FmuHostLog::text();
		const fmi2Status status = m_lib.enterInit(c);
		if (status == fmi2OK) {
			EXPECT_EQ(m_lib.exitInit(c), fmi2OK) << FmuHostLog::text();
		}
		return status;
	}

	KorvinaTest::ScratchDir	m_dir;
	Library					m_lib;
	fs::path				m_resources;
};

} // namespace


// every refused value is refused at the call, with the variable's name, and keeps nothing: the
// initialisation that follows succeeds with the start value
TEST_F(FmuSetRealRanges, ValuesTheInitialisationWouldRefuseAreRefusedAtTheCall) {
	const struct { fmi2ValueReference vr; double value; const char * message; } refused[] = {
		{ 101, 200.00000001, "fmi2SetReal: Invalid value 200.00000001 for variable 'ClimateCond.Outdoor_T': "
							 "outside -273.15 to 200 C." },
		{ 101, 1e308, "fmi2SetReal: Invalid value 1e+308 for variable 'ClimateCond.Outdoor_T': outside -273.15 to "
					  "200 C." },
		{ 101, -273.16, "fmi2SetReal: Invalid value -273.16 for variable 'ClimateCond.Outdoor_T': outside -273.15 to "
						"200 C." },
		{ 103, 20, "fmi2SetReal: Variable 'Surface_T_inside' (value reference 103) is of causality output; only "
				   "inputs can be set." },
		{ 42, 20, "fmi2SetReal: Variable 'ResultsRootDir' (value reference 42) is of type String, not Real." },
		{ 7777, 20, "fmi2SetReal: There is no variable with value reference 7777." },
		{ 0, 20, "fmi2SetReal: There is no variable with value reference 0." },
	};
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr) << FmuHostLog::text();
	for (const auto & r : refused) {
		FmuHostLog::clear();
		EXPECT_EQ(setReal(c, r.vr, r.value), fmi2Error) << r.vr << " " << r.value;
		EXPECT_TRUE(FmuHostLog::hasText(r.message)) << FmuHostLog::text();
	}
	FmuHostLog::clear();
	ASSERT_EQ(initialize(c), fmi2OK) << FmuHostLog::text();
	fmi2Real value = -1;
	const fmi2ValueReference input = 101;
	EXPECT_EQ(m_lib.getReal(c, &input, 1, &value), fmi2OK) << FmuHostLog::text();
	EXPECT_EQ(value, 0) << "no refused value was kept";
	// after the initialisation an output is named as well
	FmuHostLog::clear();
	EXPECT_EQ(setReal(c, 102, 5), fmi2Error);
	EXPECT_TRUE(FmuHostLog::hasText("fmi2SetReal: Variable 'Surface_T_outside' (value reference 102) is of causality "
									"output; only inputs can be set.")) << FmuHostLog::text();
	m_lib.freeInstance(c);
}


// the ends of the declared range are taken, kept until the initialisation and applied there
TEST_F(FmuSetRealRanges, TheEndsOfTheRangeAreTakenAndApplied) {
	for (double end : { -273.15, 200.0 }) {
		SCOPED_TRACE(end);
		FmuHostLog::clear();
		fmi2Component c = instantiate();
		ASSERT_NE(c, nullptr) << FmuHostLog::text();
		EXPECT_EQ(setReal(c, 101, end), fmi2OK) << FmuHostLog::text();
		ASSERT_EQ(initialize(c), fmi2OK) << FmuHostLog::text();
		fmi2Real value = 0;
		const fmi2ValueReference input = 101;
		EXPECT_EQ(m_lib.getReal(c, &input, 1, &value), fmi2OK) << FmuHostLog::text();
		EXPECT_NEAR(value, end, 1e-9);
		m_lib.freeInstance(c);
	}
}


// an FMU whose description cannot be read keeps the old way: the values wait for the initialisation
TEST_F(FmuSetRealRanges, WithoutDescriptionValuesAreCheckedAtTheInitialisation) {
	for (const char * text : { "", "<fmiModelDescription", "<other/>" }) {
		SCOPED_TRACE(text);
		std::ofstream(m_resources.parent_path() / "modelDescription.xml") << text;
		FmuHostLog::clear();
		fmi2Component c = instantiate();
		ASSERT_NE(c, nullptr) << FmuHostLog::text();
		EXPECT_EQ(setReal(c, 7777, 20), fmi2OK) << FmuHostLog::text();
		m_lib.freeInstance(c);
	}
}


// the declared range holds in every phase, in the input's own unit: a value one rounding step
// above the maximum in C reads as the maximum in K and was taken after the initialisation
TEST_F(FmuSetRealRanges, TheDeclaredRangeHoldsAfterTheInitialisation) {
	const double justAbove = 200.00000000000003;
	const double justBelow = -273.15000000000003;
	fmi2Component c = instantiate();
	ASSERT_NE(c, nullptr) << FmuHostLog::text();
	ASSERT_EQ(initialize(c), fmi2OK) << FmuHostLog::text();
	const struct { double value; const char * message; } refused[] = {
		{ justAbove, "fmi2SetReal: Invalid value 200.00000000000003 for variable 'ClimateCond.Outdoor_T': "
					 "outside -273.15 to 200 C." },
		{ justBelow, "fmi2SetReal: Invalid value -273.15000000000003 for variable 'ClimateCond.Outdoor_T': "
					 "outside -273.15 to 200 C." },
	};
	const fmi2ValueReference input = 101;
	for (const auto & r : refused) {
		FmuHostLog::clear();
		EXPECT_EQ(setReal(c, input, r.value), fmi2Error) << r.value;
		EXPECT_TRUE(FmuHostLog::hasText(r.message)) << FmuHostLog::text();
		fmi2Real value = -1;
		EXPECT_EQ(m_lib.getReal(c, &input, 1, &value), fmi2OK) << FmuHostLog::text();
		EXPECT_EQ(value, 0) << "the refused value is not kept";
	}
	// the ends themselves are taken
	FmuHostLog::clear();
	EXPECT_EQ(setReal(c, input, 200.0), fmi2OK) << FmuHostLog::text();
	fmi2Real value = -1;
	EXPECT_EQ(m_lib.getReal(c, &input, 1, &value), fmi2OK) << FmuHostLog::text();
	EXPECT_NEAR(value, 200.0, 1e-9);
	m_lib.freeInstance(c);
}


// an FMU whose description cannot be read holds its inputs to the same range, compared in the
// input's own unit as the description declares it: a value one rounding step outside reads as
// the limit itself in K, and was taken
TEST_F(FmuSetRealRanges, WithoutDescriptionTheRangeIsComparedInTheInputsUnit) {
	const struct { double value; const char * message; } refused[] = {
		{ 200.00000000000003, "Invalid value 200.00000000000003 for variable 'ClimateCond.Outdoor_T': above 200 C." },
		{ -273.15000000000003, "Invalid value -273.15000000000003 for variable 'ClimateCond.Outdoor_T': below "
							   "absolute zero (-273.15 C)." },
	};
	std::ofstream(m_resources.parent_path() / "modelDescription.xml") << "";
	const fmi2ValueReference input = 101;
	for (const auto & r : refused) {
		SCOPED_TRACE(r.value);
		// set before the initialisation: refused there
		FmuHostLog::clear();
		fmi2Component c = instantiate();
		ASSERT_NE(c, nullptr) << FmuHostLog::text();
		EXPECT_EQ(setReal(c, input, r.value), fmi2OK) << FmuHostLog::text();
		EXPECT_NE(initialize(c), fmi2OK) << FmuHostLog::text();
		EXPECT_TRUE(FmuHostLog::contains(r.message)) << FmuHostLog::text();
		m_lib.freeInstance(c);
		// set after it: refused at the call, and the value is not kept
		FmuHostLog::clear();
		c = instantiate();
		ASSERT_NE(c, nullptr) << FmuHostLog::text();
		ASSERT_EQ(initialize(c), fmi2OK) << FmuHostLog::text();
		EXPECT_EQ(setReal(c, input, r.value), fmi2Error);
		EXPECT_TRUE(FmuHostLog::hasText(std::string("fmi2SetReal: ") + r.message)) << FmuHostLog::text();
		fmi2Real value = -1;
		EXPECT_EQ(m_lib.getReal(c, &input, 1, &value), fmi2OK) << FmuHostLog::text();
		EXPECT_EQ(value, 0);
		// the limits themselves are taken
		for (double end : { -273.15, 200.0 })
			EXPECT_EQ(setReal(c, input, end), fmi2OK) << FmuHostLog::text();
		m_lib.freeInstance(c);
	}
}

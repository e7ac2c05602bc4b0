/*
 * Checks how interface models turn an hourly outdoor temperature into indoor or ground climate
 * conditions and how these are stored as .ccd files. The outdoor climate comes from a synthetic
 * weather file or is put straight into the loader's data. A model first sets up its conditions,
 * the test copies them into a list as a project would hold them, and the generation then fills the
 * copies in that list, so this order has to be kept. The last tests cover conditions that need no
 * generation and the question whether a list already holds what a model needs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include <WTX/ClimateDataLoader.h>

#include <KORVINA/ClimateModelData.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBase.h>

namespace fs = std::filesystem;
using namespace KORVINA;

namespace {

const double PI = 3.14159265358979323846;

/*! A fresh directory below the temporary directory, removed with the object. */
class TempDir {
public:
	// The process id keeps test programs running at the same time apart. Within one process the
	// tag has to do that, so two live objects need different tags.
	explicit TempDir(const std::string & tag) :
		m_path(fs::temp_directory_path() / ("korvina_" + tag + "_" + std::to_string(::getpid())))
	{
		// Clears what an aborted run with the same process id may have left behind.
		fs::remove_all(m_path);
		fs::create_directories(m_path);
	}
	~TempDir() {
		// With an error code remove_all reports a failure without throwing, which a destructor
		// must not do.
		std::error_code ec;
		fs::remove_all(m_path, ec);
	}
	const fs::path & path() const { return m_path; }
private:
	fs::path m_path;
};

/*! Writes a synthetic EPW weather file: a yearly temperature wave and 60 % relative humidity. */
void writeSyntheticEPW(const fs::path & fname) {
	std::ofstream out(fname);
	// Keeps the decimal point in the temperatures; a comma from another locale would shift the
	// fields of the line.
	out.imbue(std::locale::classic());
	out << "LOCATION,Testville,,Nowhere,synthetic,000000,50.0,10.0,1.0,100.0\n"
		<< "DESIGN CONDITIONS,0\n"
		<< "TYPICAL/EXTREME PERIODS,0\n"
		<< "GROUND TEMPERATURES,0\n"
		<< "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n"
		<< "COMMENTS 1,Synthetic test data\n"
		<< "COMMENTS 2,\n"
		<< "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
	// Adds up to 365 days, so the file has the 8760 rows the tests count on.
	const int daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	int hour = 0;
	for (int m = 0; m < 12; ++m) {
		for (int d = 1; d <= daysInMonth[m]; ++d) {
			for (int h = 1; h <= 24; ++h, ++hour) {
				// Starts at the yearly minimum: 9 - 10 = -1 C at hour 0 and 9 + 10 = 19 C at hour
				// 4380, with a daily swing of 3 K on top. The year thus stays between -4 and 22 C
				// and passes through cold and mild periods.
				const double T = 9 - 10 * std::cos(2 * PI * hour / 8760.0) + 3 * std::sin(2 * PI * hour / 24.0);
				out << "2001," << m + 1 << ',' << d << ',' << h << ",0,?9?9?9?9E0?9?9?9?9?9?9?9?9?9?9?9?9?9?9?9*9*9?9?9?9,"
					<< T << ",5.0,60,98000,0,0,300,0,0,0,0,0,0,0,180,2.0,5,5,10.0,77777,9,999999999,0,0.1,0,88,0.0,0.0,0.0\n";
			}
		}
	}
}

std::string firstLine(const fs::path & fname) {
	// A file that cannot be opened gives an empty string, so the comparison in the test fails and
	// no separate check is needed.
	std::ifstream in(fname);
	std::string line;
	std::getline(in, line);
	return line;
}

/*! Adds the model's generated climate conditions to the project list. */
void addGenerated(const InterfaceModelBase & model, std::vector<ClimateCond> & conds) {
	// Appends copies in the order of the map's keys, so with an empty list the temperature lands
	// at index 0 and the humidity at index 1.
	for (const auto & cc : model.climateConditions())
		conds.push_back(cc.second);
}

} // namespace


TEST(ClimateModelData, WTA2014IndoorClimateFromEPWIsWrittenToVar) {
	TempDir dir("wta2014");
	const fs::path epw = dir.path() / "synthetic.epw";
	writeSyntheticEPW(epw);
	WTX::ClimateDataLoader climate;
	climate.readClimateData(ZEK::Path(epw.string()), false);
	ASSERT_EQ(climate.m_data[WTX::ClimateDataLoader::Temperature].size(), 8760u);
	// The output directory is created before generating, since the options only name it.
	fs::create_directories(dir.path() / "var");

	Interface iface;
	iface.m_name = "Inner";
	iface.m_type = Interface::IT_EngineeringIndoor;
	iface.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
	const InterfaceDataIndoorWTA2014 rec(Interface::IWTA_IndoorWTANormalLoad);
	std::shared_ptr<InterfaceModelBase> model = createInterfaceModel(InterfaceModelKey(iface));
	// Sets up the model without any outdoor climate; the hourly series are filled in later by
	// completeClimateData.
	ASSERT_TRUE(model->setupAndGenerate(iface, &rec));

	std::vector<ClimateCond> conds;
	addGenerated(*model, conds);
	ClimateDataFileOptions options;
	options.m_directory = ZEK::Path((dir.path() / "var").string());
	ASSERT_TRUE(model->completeClimateData(conds, &climate, true, options));

	const fs::path tFile = dir.path() / "var" / "Inner_IndoorTemperatureWTA.ccd";
	const fs::path rhFile = dir.path() / "var" / "Inner_IndoorRelativeHumidityWTA.ccd";
	ASSERT_TRUE(fs::exists(tFile));
	ASSERT_TRUE(fs::exists(rhFile));
	EXPECT_EQ(firstLine(tFile), "# Indoor climate data generated for interface 'Inner'");
	EXPECT_EQ(firstLine(rhFile), "# Indoor climate data generated for interface 'Inner'");

	// the conditions hold the series (K, fraction) on the hours of the year
	const ClimateCond & t = conds[0];
	EXPECT_EQ(t.m_kind, ClimateCond::CK_TabulatedData);
	ASSERT_EQ(t.m_data.x().size(), 8760u);
	// The normal load climate moves between 20 and 25 C, held in kelvin, and between 30 and 60 %
	// humidity, held as a fraction. The small margins only absorb rounding.
	for (double v : t.m_data.y()) {
		EXPECT_GE(v, 293.15 - 1e-9);
		EXPECT_LE(v, 298.15 + 1e-9);
	}
	for (double v : conds[1].m_data.y()) {
		EXPECT_GE(v, 0.30 - 1e-9);
		EXPECT_LE(v, 0.60 + 1e-9);
	}
	// the file reads back in the default units
	std::vector<double> times, values;
	std::string comment, quantity, errorLine;
	ZEK::Unit unit;
	// A return value of 0 means success; otherwise errorLine helps to find the cause.
	ASSERT_EQ(climate.readCCDFile(ZEK::Path(tFile.string()), times, values, comment, quantity, unit, errorLine), 0) << errorLine;
	EXPECT_EQ(quantity, "Temperature");
	EXPECT_EQ(unit.name(), "C");
	ASSERT_EQ(values.size(), 8760u);
	// The file holds Celsius and the condition kelvin. The tolerance allows for digits lost when
	// the series was written as text.
	EXPECT_NEAR(values[4000], t.m_data.y()[4000] - 273.15, 1e-3);
	// a file name is kept only when asked for
	EXPECT_TRUE(t.m_filename.str().empty());
}


TEST(ClimateModelData, UserDefinedWTA2014ClimateFollowsTheGivenLimits) {
	// limits given in C and % on the interface: the generated climate must run between exactly
	// these values (24 C used to become 297.15 C in the record)
	TempDir dir("wta2014user");
	TiXmlDocument doc;
	// The units are mixed on purpose: 291.15 K is 18 C and 0.4 is 40 %, so each limit has to be
	// converted by its own unit.
	doc.Parse("<Interface name=\"Inner\" type=\"EngineeringIndoor\">"
			  "<ClimateTypeIndoor>IndoorWTA</ClimateTypeIndoor><IndoorWTAType>IndoorWTAUserData</IndoorWTAType>"
			  "<ZEK:Parameter name=\"WTAHighTemperature\" unit=\"C\">24</ZEK:Parameter>"
			  "<ZEK:Parameter name=\"WTALowTemperature\" unit=\"K\">291.15</ZEK:Parameter>"
			  "<ZEK:Parameter name=\"WTAHighRelativeHumidity\" unit=\"%\">70</ZEK:Parameter>"
			  "<ZEK:Parameter name=\"WTALowRelativeHumidity\" unit=\"---\">0.4</ZEK:Parameter>"
			  "</Interface>");
	ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
	Interface iface;
	// Reading the element alone must also give the interface its model, without a call to
	// createInterfaceModel.
	iface.readXML(doc.RootElement());
	ASSERT_NE(iface.interfaceModel(), nullptr);

	// outdoor climate: warm first half of the year (30 C), cold second half (-20 C)
	WTX::ClimateDataLoader climate;
	// The loader holds outdoor temperatures in C. Both levels lie far beyond the span in which the
	// indoor climate varies, so each half of the year sits on one limit: hour 2000 on the upper,
	// hour 8000 on the lower.
	std::vector<double> tOut(8760, 30.0);
	std::fill(tOut.begin() + 4380, tOut.end(), -20.0);
	climate.m_data[WTX::ClimateDataLoader::Temperature] = tOut;

	std::vector<ClimateCond> conds;
	addGenerated(*iface.interfaceModel(), conds);
	ClimateDataFileOptions options;
	options.m_directory = ZEK::Path(dir.path().string());
	ASSERT_TRUE(iface.interfaceModel()->completeClimateData(conds, &climate, true, options));
	ASSERT_EQ(conds.size(), 2u);
	const std::vector<double> & t = conds[0].m_data.y();
	const std::vector<double> & rh = conds[1].m_data.y();
	ASSERT_EQ(t.size(), 8760u);
	ASSERT_EQ(rh.size(), 8760u);
	EXPECT_NEAR(t[2000], 24 + 273.15, 1e-9);
	EXPECT_NEAR(t[8000], 18 + 273.15, 1e-9);
	EXPECT_NEAR(rh[2000], 0.70, 1e-12);
	EXPECT_NEAR(rh[8000], 0.40, 1e-12);
	for (std::size_t i = 0; i < t.size(); ++i) {
		// An assertion ends the loop at the first hour out of bounds and prints it, instead of
		// reporting thousands of failures.
		ASSERT_GE(t[i], 18 + 273.15 - 1e-9) << i;
		ASSERT_LE(t[i], 24 + 273.15 + 1e-9) << i;
		ASSERT_GE(rh[i], 0.40 - 1e-12) << i;
		ASSERT_LE(rh[i], 0.70 + 1e-12) << i;
	}

	// and the written file holds the limits in C
	std::vector<double> times, values;
	std::string comment, quantity, errorLine;
	ZEK::Unit unit;
	const fs::path tFile = dir.path() / "Inner_IndoorTemperatureWTA.ccd";
	ASSERT_EQ(climate.readCCDFile(ZEK::Path(tFile.string()), times, values, comment, quantity, unit, errorLine), 0) << errorLine;
	EXPECT_EQ(unit.name(), "C");
	ASSERT_EQ(values.size(), 8760u);
	EXPECT_NEAR(values[2000], 24, 1e-3);
	EXPECT_NEAR(values[8000], 18, 1e-3);
	// Exact comparison is possible because equal values are written as equal text; no hour may
	// exceed the two plateaus.
	EXPECT_EQ(*std::max_element(values.begin(), values.end()), values[2000]);
	EXPECT_EQ(*std::min_element(values.begin(), values.end()), values[8000]);
}


TEST(ClimateModelData, GroundClimateFilesAndOptions) {
	TempDir dir("ground");
	WTX::ClimateDataLoader climate;
	climate.m_data[WTX::ClimateDataLoader::Temperature] = std::vector<double>(8760, 8.0);
	const InterfaceDataGround rec(Interface::CTG_GroundWTA_6_2_2025);
	ClimateModelDataWTA2025Ground data(InterfaceModelKey(3, 8, 3, 3), "Cellar", rec);
	// Has to come before the copying loop, which would otherwise find no conditions.
	data.setupClimateConditions();
	std::vector<ClimateCond> conds;
	for (const auto & cc : data.m_climateConditions)
		conds.push_back(cc.second);
	ClimateDataFileOptions options;
	options.m_directory = ZEK::Path(dir.path().string());
	// With this option the condition also keeps the path of the written file; in the indoor test
	// above, which leaves it unset, the file is written but the name stays empty.
	options.m_referToFile = true;
	ASSERT_TRUE(data.generate(conds, &climate, options));
	const fs::path tFile = dir.path() / "Cellar_GroundTemperatureWTA2025.ccd";
	EXPECT_EQ(firstLine(tFile), "# Ground climate data generated for interface 'Cellar'");
	EXPECT_TRUE(fs::exists(dir.path() / "Cellar_GroundRelativeHumidityWTA2025.ccd"));
	EXPECT_EQ(conds[0].m_kind, ClimateCond::CK_TabulatedData);
	EXPECT_EQ(fs::path(conds[0].m_filename.str()), tFile);
	// A constant outdoor temperature of 8 C gives ground at 8 C, or 281.15 K.
	EXPECT_NEAR(conds[0].m_data.y()[0], 8 + 273.15, 1e-9);

	// without a directory nothing is written, but the series are there
	TempDir other("ground_nodir");
	std::vector<ClimateCond> conds2;
	for (const auto & cc : data.m_climateConditions)
		conds2.push_back(cc.second);
	// Default options carry no directory, so generation still succeeds and fills the list, but
	// sets no file name.
	ASSERT_TRUE(data.generate(conds2, &climate, ClimateDataFileOptions()));
	EXPECT_EQ(conds2[1].m_data.y().size(), 8760u);
	EXPECT_TRUE(conds2[1].m_filename.str().empty());
	EXPECT_TRUE(fs::is_empty(other.path()));

	// no climate data, or the conditions missing from the list
	EXPECT_FALSE(data.generate(conds2, nullptr, ClimateDataFileOptions()));
	// An empty list is an error for this model: generate fills existing conditions and does not
	// add them.
	std::vector<ClimateCond> none;
	EXPECT_FALSE(data.generate(none, &climate, ClimateDataFileOptions()));
}


TEST(ClimateModelData, InterfaceNamesAreSanitizedForComments) {
	TempDir dir("sanitize");
	WTX::ClimateDataLoader climate;
	climate.m_data[WTX::ClimateDataLoader::Temperature] = std::vector<double>(8760, 12.0);
	// The name mixes characters that are replaced everywhere (colon and slash) with some that are
	// replaced in file names only.
	ClimateModelDataWTA2014Indoor data(InterfaceModelKey(0, 3, 3, 4), "Room:2/North&*?", InterfaceDataIndoorWTA2014(1));
	data.setupClimateConditions();
	std::vector<ClimateCond> conds;
	for (const auto & cc : data.m_climateConditions)
		conds.push_back(cc.second);
	ClimateDataFileOptions options;
	options.m_directory = ZEK::Path(dir.path().string());
	ASSERT_TRUE(data.generate(conds, &climate, options));
	std::vector<std::string> names;
	for (const auto & e : fs::directory_iterator(dir.path()))
		names.push_back(e.path().filename().string());
	ASSERT_EQ(names.size(), 2u);
	for (const std::string & n : names) {
		EXPECT_EQ(n.find_first_of("\\/:&?*"), std::string::npos) << n;
		// The comment line keeps &, * and ?, while the file name below turns them into three
		// underscores, followed by the one that separates the name from the suffix.
		EXPECT_EQ(firstLine(dir.path() / n), "# Indoor climate data generated for interface 'Room_2_North&*?'");
	}
	EXPECT_TRUE(fs::exists(dir.path() / "Room_2_North____IndoorTemperatureWTA.ccd"));

	// a name that would climb out of the directory is refused
	ClimateModelDataWTA2014Indoor evil(InterfaceModelKey(0, 3, 3, 4), "..", InterfaceDataIndoorWTA2014(1));
	evil.setupClimateConditions();
	std::vector<ClimateCond> conds2;
	for (const auto & cc : evil.m_climateConditions)
		conds2.push_back(cc.second);
	EXPECT_THROW(evil.generate(conds2, &climate, options), ZEK::Exception);
}


TEST(ClimateModelData, ConstantAndSineConditions) {
	ClimateModelDataConstantTemperatureRH din(InterfaceModelKey(0, 1, 3, 4), "Wall", 21.5, 48);
	din.setupClimateConditions();
	EXPECT_EQ(din.m_climateConditions.at(0).m_name, "Wall:IndoorTemperatureDIN4108_2001");
	EXPECT_EQ(din.m_climateConditions.at(1).m_name, "Wall:IndoorRelativeHumidityDIN4108_2001");

	// The humidity of 120 % is limited to 100 %, and the -5 % further down to 0.
	ClimateModelDataDIN4108CriticalGround wet(InterfaceModelKey(3, 8, 3, 2), "Floor", 120);
	wet.setupClimateConditions();
	EXPECT_DOUBLE_EQ(wet.m_climateConditions.at(1).m_para[ClimateCond::CP_ConstantValue].get_value(ZEK::Unit("%")), 100);
	const ClimateCond & t = wet.m_climateConditions.at(0);
	EXPECT_EQ(t.m_kind, ClimateCond::CK_Sinus);
	// Mean 9 C with an amplitude of 8 K gives 1 to 17 C over the year. The period is 365 * 86400 =
	// 31536000 s and the shift is -123.25 days in seconds.
	EXPECT_DOUBLE_EQ(t.m_para[ClimateCond::CP_MeanValue].value, 9 + 273.15);
	EXPECT_DOUBLE_EQ(t.m_para[ClimateCond::CP_Amplitude1].value, 8);
	EXPECT_DOUBLE_EQ(t.m_para[ClimateCond::CP_OscPeriod1].value, 31536000);
	EXPECT_DOUBLE_EQ(t.m_para[ClimateCond::CP_PhaseShift1].value, -10648800);
	ClimateModelDataDIN4108CriticalGround dry(InterfaceModelKey(3, 8, 3, 2), "Floor", -5);
	dry.setupClimateConditions();
	EXPECT_DOUBLE_EQ(dry.m_climateConditions.at(1).m_para[ClimateCond::CP_ConstantValue].value, 0);
	EXPECT_TRUE(dry.isReadyWithoutGeneration());
	// Constant and sine conditions are complete after the setup, so generate succeeds with an
	// empty list and no climate, the very input that the ground model refuses.
	std::vector<ClimateCond> none;
	EXPECT_TRUE(dry.generate(none, nullptr, ClimateDataFileOptions()));
}


TEST(ClimateModelData, HasConditions) {
	ClimateModelDataNothing nothing(InterfaceModelKey(), "X");
	std::vector<ClimateCond> list;
	// A model without conditions is satisfied by an empty list.
	EXPECT_TRUE(nothing.hasConditions(list, true));

	ClimateModelDataWTA2014Indoor wta(InterfaceModelKey(0, 3, 3, 4), "Inner", InterfaceDataIndoorWTA2014(1));
	wta.setupClimateConditions();
	ClimateCond t(ClimateCond::CT_Temperature);
	t.m_name = "Other temperature";
	ClimateCond rh(ClimateCond::CT_RelativeHumidity);
	rh.m_name = "Other humidity";
	// Both quantities are present but under other names: that is enough with false as second
	// argument, while true asks for the model's own conditions.
	list = {t, rh};
	EXPECT_FALSE(wta.hasConditions(list, true));
	EXPECT_TRUE(wta.hasConditions(list, false));
	// One of the two own conditions is not enough; the result changes only when the humidity
	// follows.
	list.push_back(wta.m_climateConditions.at(0));
	EXPECT_FALSE(wta.hasConditions(list, true));
	list.push_back(wta.m_climateConditions.at(1));
	EXPECT_TRUE(wta.hasConditions(list, true));

	ClimateModelDataLocationData location(InterfaceModelKey(1, 8, 1, 4), "Facade");
	// The location model provides eight quantities yet creates no conditions of its own, so its
	// setup succeeds with an empty map.
	EXPECT_EQ(location.providedQuantities().size(), 8u);
	EXPECT_TRUE(location.setupClimateConditions());
	EXPECT_TRUE(location.m_climateConditions.empty());
}

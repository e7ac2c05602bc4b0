// Location climate files of every container format read with the range check of the
// simulation: every component column of each format, with values below and above the range of
// its quantity, not-a-number, the format's missing-value marker and humidities just above
// saturation. A refused value names the file, the line (or row) and the column.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/PhysicalRange.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <WTX/ClimateDataLoader.h>

using KORVINA::ClimateCond;
using KORVINA::PhysicalRange;
using WTX::ClimateDataLoader;

namespace {

// One non-leap year of hourly rows, 365 * 24. The WAC, TRY and binary writers loop up to it, the
// EPW writer reaches the same count through its month table, and the range test wraps its row
// numbers with it.
const unsigned int HOURS = 8760;

// The classic locale keeps the decimal separator a point whatever locale the process runs in,
// since a comma would split an EPW line into one field more. With 17 significant digits a double
// survives the way through text unchanged.
std::string num(double v) {
	std::ostringstream s;
	s.imbue(std::locale::classic());
	s.precision(17);
	s << v;
	return s.str();
}

/*! A component of the location climate, its quantity and the loader's unit of it
	(loader value = (base - offset)/factor). */
struct Component {
	// Index of the component in the loader's m_data, and also in WAC_CAPTIONS, WAC_FACTOR and
	// C6B_NAMES.
	unsigned int		component;
	// False for the wind direction: such a component gets no cases below or above a range, only
	// the not-a-number and missing-marker ones, and its quantity must not be used for a range
	// lookup.
	bool				ranged;
	PhysicalRange::Quantity quantity;
	// Multiplies a loader value on the way to the base unit, before the offset is added: 70 %
	// relative humidity * 0.01 gives 0.7, and 10 C * 1 + 273.15 gives 283.15 K.
	double				factor;
	double				offset;
	double				typical;	///< a value in the loader's unit that is in range
};

// The typical values fill every cell that a test does not replace, so they have to lie in range
// themselves; otherwise a read would be refused at a place other than the one under test.
const Component COMPONENTS[] = {
	{ ClimateDataLoader::Temperature, true, PhysicalRange::Temperature, 1, 273.15, 10 },
	{ ClimateDataLoader::RelativeHumidity, true, PhysicalRange::RelativeHumidity, 0.01, 0, 70 },
	{ ClimateDataLoader::DirectRadiationNormal, true, PhysicalRange::ShortWaveRadiation, 1, 0, 0 },
	{ ClimateDataLoader::DiffuseRadiationHorizontal, true, PhysicalRange::ShortWaveRadiation, 1, 0, 0 },
	{ ClimateDataLoader::WindDirection, false, PhysicalRange::NUM_Quantity, 1, 0, 180 },
	{ ClimateDataLoader::WindVelocity, true, PhysicalRange::WindVelocity, 1, 0, 3 },
	{ ClimateDataLoader::LongWaveCounterRadiation, true, PhysicalRange::LongWaveRadiation, 1, 0, 300 },
	{ ClimateDataLoader::AirPressure, true, PhysicalRange::GasPressure, 1, 0, 101300 },
	{ ClimateDataLoader::Rain, true, PhysicalRange::RainFlux, 1.0/3600, 0, 0 },
};

/*! One container format: how it writes a file with one value replaced, where its value lands. */
struct Format {
	const char * name;
	// Selects the reader through the file name, and fileValue() and the tests also tell the
	// formats apart by it.
	const char * extension;
	/*! The column of the component, or -1 when the format has none; its place text prefix. */
	std::function<bool(unsigned int component)> hasColumn;
	/*! File bytes with the value (loader unit; text where given) of the component in row r. */
	std::function<std::string(unsigned int component, std::size_t r, double value, const std::string & text)> write;
	/*! The place the reader names for the component's value in row r. */
	std::function<std::string(unsigned int component, std::size_t r)> place;
	/*! The format's missing-value marker of the component, in the file's own terms. */
	std::function<std::string(unsigned int component)> missingText;
};

// A component without an entry in the table yields 0, so the writers can run over all component
// numbers of the loader.
double typical(unsigned int c) {
	for (const Component & k : COMPONENTS)
		if (k.component == c)
			return k.typical;
	return 0;
}

// *** EPW: fields counted from 0 ***
int epwField(unsigned int c) {
	// Positions count from 0 while the reader's messages count from 1, so temperature at 6 is
	// reported as field 7. Rain has no field here and gives -1, which hasColumn turns into false.
	switch (c) {
		case ClimateDataLoader::Temperature :				return 6;
		case ClimateDataLoader::RelativeHumidity :			return 8;
		case ClimateDataLoader::AirPressure :				return 9;
		case ClimateDataLoader::LongWaveCounterRadiation :	return 12;
		case ClimateDataLoader::DirectRadiationNormal :		return 14;
		case ClimateDataLoader::DiffuseRadiationHorizontal :	return 15;
		case ClimateDataLoader::WindDirection :				return 20;
		case ClimateDataLoader::WindVelocity :				return 21;
		default :											return -1;
	}
}

// The component must have an EPW field: its position is used as an index without a check, so
// callers ask hasColumn first or pass temperature or humidity, which have one.
std::string epw(unsigned int c, std::size_t r, const std::string & text) {
	std::ostringstream s;
	s << "LOCATION,Town,,DEU,Test,1,50,10,1,150\n"
	  << "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
	  << "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,test\nCOMMENTS 2,test\n"
	  << "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
	std::size_t row = 0;
	// February has 28 days, so the nested loops give 8760 rows, and row counts hours from the
	// start of the year.
	const unsigned int DAYS[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	for (unsigned int m = 0; m < 12; ++m)
		for (unsigned int d = 1; d <= DAYS[m]; ++d)
			for (unsigned int h = 1; h <= 24; ++h, ++row) {
				// Each data line has exactly 35 fields. A replacement text with a comma makes it
				// 36, which the test of malformed numbers expects to see reported.
				std::vector<std::string> f(35, "0");
				f[0] = "2015"; f[1] = std::to_string(m + 1); f[2] = std::to_string(d); f[3] = std::to_string(h);
				// The typical values go in without conversion because the loader's units and those
				// of the EPW columns are the same for these components, as fileValue() also
				// assumes.
				for (unsigned int k = 0; k < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++k)
					if (epwField(k) >= 0)
						f[static_cast<std::size_t>(epwField(k))] = num(typical(k));
				f[22] = "5";
				// The replacement has to follow the typical values, or the loop above would
				// overwrite it.
				if (row == r)
					f[static_cast<std::size_t>(epwField(c))] = text;
				for (std::size_t i = 0; i < f.size(); ++i)
					s << (i ? "," : "") << f[i];
				s << "\n";
			}
	return s.str();
}

// *** WAC: captions of the loader's components (global radiation, as the example) ***
const char * const WAC_CAPTIONS[] = { "TA", "HREL", "ISGH", "ISD", "WD", "WS", "ILAH", "PSTA", "RN" };
// Loader value divided by file value, indexed by component number like the captions: humidity 70 %
// is written as 0.7 and pressure 101300 as 1013.
const double WAC_FACTOR[] = { 1, 100, 1, 1, 1, 1, 1, 100, 1 };

std::string wac(unsigned int c, std::size_t r, const std::string & text) {
	std::ostringstream s;
	s << "WAC\t1.0\n10\nTown\ncomment\n10\tlongitude\n50\tlatitude\n150\televation\n1\ttime zone\n1\ttime step\n"
	  << HOURS << "\tvalues\n9\tcolumns\n";
	for (unsigned int k = 0; k < 9; ++k)
		s << (k ? "\t" : "") << WAC_CAPTIONS[k];
	s << "\n";
	for (std::size_t row = 0; row < HOURS; ++row) {
		for (unsigned int k = 0; k < 9; ++k) {
			s << (k ? "\t" : "");
			// Only one cell of the year differs from the typical values, so whatever the reader
			// reports can be traced to it.
			if (row == r && k == c)
				s << text;
			else
				s << num(typical(k)/WAC_FACTOR[k]);
		}
		s << "\n";
	}
	return s.str();
}

// *** DWD/BBSR test reference year: columns counted from 0 ***
int datColumn(unsigned int c) {
	// Positions count from 0 and rain has none. The eight positions listed here are just those
	// left as empty strings in the row that dat() builds, so each of them gets a value.
	switch (c) {
		case ClimateDataLoader::Temperature :				return 5;
		case ClimateDataLoader::AirPressure :				return 6;
		case ClimateDataLoader::WindDirection :				return 7;
		case ClimateDataLoader::WindVelocity :				return 8;
		case ClimateDataLoader::RelativeHumidity :			return 11;
		case ClimateDataLoader::DirectRadiationNormal :		return 12;
		case ClimateDataLoader::DiffuseRadiationHorizontal :	return 13;
		case ClimateDataLoader::LongWaveCounterRadiation :	return 14;
		default :											return -1;
	}
}

std::string dat(unsigned int c, std::size_t r, const std::string & text) {
	std::ostringstream s;
	s << "Koordinatensystem : Lambert konform konisch\nRechtswert        : 4201500 Meter\n"
	  << "Hochwert          : 2778500 Meter\nHoehenlage        : 112 Meter\nErstellung\n"
	  << "RW HW MM DD HH t p WR WG N x RF B D A E IL\n***\n";
	for (std::size_t row = 0; row < HOURS; ++row) {
		// Month and day stay at 1 while the hour runs from 1 to 24 again and again, so a row is
		// identified by its position in the file and not by its date.
		std::vector<std::string> f = { "4201500", "2778500", "1", "1", std::to_string(row % 24 + 1), "", "", "", "",
									   "5", "7.1", "", "", "", "", "-320", "1" };
		// The pressure column is in hundreds of the loader's unit: 101300 is written as 1013. The
		// text passed in for the tested cell must already be in that unit, which fileValue() takes
		// care of.
		for (unsigned int k = 0; k < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++k)
			if (datColumn(k) >= 0)
				f[static_cast<std::size_t>(datColumn(k))] = num(k == ClimateDataLoader::AirPressure ? typical(k)/100 : typical(k));
		if (row == r)
			f[static_cast<std::size_t>(datColumn(c))] = text;
		for (std::size_t i = 0; i < f.size(); ++i)
			s << (i ? " " : "") << f[i];
		s << "\n";
	}
	return s.str();
}

// *** the binary climate file ***
void bytes32(std::string & b, std::uint32_t v) {
	// Least significant byte first, independent of the machine: 8760 (0x2238) becomes the bytes 38
	// 22 00 00.
	for (int i = 0; i < 4; ++i)
		b += static_cast<char>((v >> (8*i)) & 0xff);
}

// Takes the value as a number, not as text, so a double such as nan or 100.4 reaches the reader
// bit for bit.
std::string c6b(unsigned int c, std::size_t r, double value) {
	// The eight characters and the two words after them make 16 bytes. The header follows: the
	// number of header lines, then for each line its length and its text. Tests that swap the
	// header cut at offset 16 and take out 4 + 4 + 9 = 17 bytes, so a change here breaks them.
	std::string b = "CLDFPQX!";
	bytes32(b, 1);
	bytes32(b, 0);
	bytes32(b, 1);
	bytes32(b, 9);
	b += "CITY=Town";
	// Values are stored component by component, each block led by its count, unlike the row-wise
	// text formats.
	for (unsigned int k = 0; k < ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++k) {
		bytes32(b, HOURS);
		for (std::size_t row = 0; row < HOURS; ++row) {
			const double v = row == r && k == c ? value : typical(k);
			char raw[8];
			std::memcpy(raw, &v, 8);
			b.append(raw, 8);
		}
	}
	bytes32(b, 0);
	return b;
}

// Indexed by component number. Besides naming the binary columns, these names label the failure
// traces of every format.
const char * const C6B_NAMES[] = { "Temperature", "RelativeHumidity", "DirectRadiationNormal",
								   "DiffuseRadiationHorizontal", "WindDirection", "WindVelocity",
								   "LongWaveCounterRadiation", "AirPressure", "Rain" };

// The functions capture nothing, so a list can be built anew in each test. The text formats ignore
// the numeric value and the binary one ignores the text, which is why write() is always handed
// both, describing the same value.
std::vector<Format> formats() {
	std::vector<Format> f;
	f.push_back({ "EPW", "epw",
		[](unsigned int c) { return epwField(c) >= 0; },
		[](unsigned int c, std::size_t r, double, const std::string & t) { return epw(c, r, t); },
		[](unsigned int c, std::size_t r) {
			return "line " + std::to_string(r + 9) + ", field " + std::to_string(epwField(c) + 1) + " ("; },
		[](unsigned int c) {
			// EPW marks a gap differently per column, so one common marker would not do; the
			// radiation columns share 9999.
			switch (c) {
				case ClimateDataLoader::Temperature : return std::string("99.9");
				case ClimateDataLoader::AirPressure : return std::string("999999");
				case ClimateDataLoader::RelativeHumidity :
				case ClimateDataLoader::WindDirection :
				case ClimateDataLoader::WindVelocity : return std::string("999");
				default : return std::string("9999");
			} } });
	f.push_back({ "WAC", "wac",
		[](unsigned int) { return true; },
		[](unsigned int c, std::size_t r, double, const std::string & t) { return wac(c, r, t); },
		[](unsigned int c, std::size_t r) {
			// Captions identify WAC columns, so the name is quoted in place of a position.
			return "line " + std::to_string(r + 13) + ", column '" + WAC_CAPTIONS[c] + "'"; },
		[](unsigned int) { return std::string("-9999"); } });
	f.push_back({ "TRY", "dat",
		[](unsigned int c) { return datColumn(c) >= 0; },
		[](unsigned int c, std::size_t r, double, const std::string & t) { return dat(c, r, t); },
		[](unsigned int c, std::size_t r) {
			return "line " + std::to_string(r + 8) + ", column " + std::to_string(datColumn(c) + 1) + " ("; },
		[](unsigned int) { return std::string("-9999"); } });
	f.push_back({ "binary", "c6b",
		[](unsigned int) { return true; },
		[](unsigned int c, std::size_t r, double v, const std::string &) { return c6b(c, r, v); },
		[](unsigned int c, std::size_t r) {
			// A binary file has no lines; rows are counted from 1.
			return "row " + std::to_string(r + 1) + ", column '" + C6B_NAMES[c] + "'"; },
		[](unsigned int) { return std::string("-9999"); } });
	return f;
}

/*! The value as the file writes it: in the file's own unit. */
double fileValue(const Format & f, unsigned int c, double loaderValue) {
	// Inverse of what the reader does when loading: a humidity of 100.4 becomes 1.004 for WAC and
	// a pressure of 101300 becomes 1013 for WAC and TRY. EPW and binary files hold the loader's
	// unit already.
	if (std::string(f.extension) == "wac")
		return loaderValue/WAC_FACTOR[c];
	if (std::string(f.extension) == "dat" && c == ClimateDataLoader::AirPressure)
		return loaderValue/100;
	return loaderValue;
}

// Joins the whole message stack, so that a test can look for a text without depending on which
// entry of the stack carries it.
std::string allMessages(const ZEK::Exception & ex) {
	std::string s;
	for (const ZEK::Exception::MessageEntry & e : ex.messageStack())
		s += e.m_message + "\n";
	return s;
}

} // namespace


TEST(ClimateDataRanges, EveryFormatsColumnsKeepToTheirQuantitysRange) {
	// every format's component columns x (not a number, below the range, above it, its lower end,
	// the missing-value marker); each read is a year of hourly lines, so CI reads a seeded share
	// of four cases per format and KORVINA_FULL_SWEEP=1 reads them all
	struct Case { std::size_t format; Component k; double value; bool refused; bool missing; const char * what; };
	const std::vector<Format> all = formats();
	// Kept apart by format so that each format contributes its own share; one common list could
	// leave a format out of the draw.
	std::vector<std::vector<Case> > byFormat(all.size());
	for (std::size_t fi = 0; fi < all.size(); ++fi) {
		for (const Component & k : COMPONENTS) {
			if (!all[fi].hasColumn(k.component))
				continue;
			// Not-a-number is refused even for the wind direction, which has no range.
			byFormat[fi].push_back({ fi, k, std::nan(""), true, false, "not a number" });
			if (k.ranged) {
				const double lo = PhysicalRange::minimum(k.quantity), hi = PhysicalRange::maximum(k.quantity);
				// A fifth of the width lies clearly outside. For a humidity range of 0 to 1 the
				// values would be -0.2 and 1.2, or -20 % and 120 % after conversion, far from the
				// small excess over saturation that is clipped.
				const double margin = 0.2*(hi - lo);
				byFormat[fi].push_back({ fi, k, (lo - margin - k.offset)/k.factor, true, false, "below" });
				byFormat[fi].push_back({ fi, k, (hi + margin - k.offset)/k.factor, true, false, "above" });
				// The limit itself belongs to the range, so it has to be accepted.
				byFormat[fi].push_back({ fi, k, (lo - k.offset)/k.factor, false, false, "the lower end" });
			}
			// Only the binary writer uses the number -9999; the text formats take their own marker
			// from missingText. The marker has to be recognised before the range check, as it
			// would fail that check for most quantities.
			byFormat[fi].push_back({ fi, k, -9999, false, true, "missing marker" });
		}
	}
	// The variable only has to exist; its content is not looked at. The full sweep has 37 cases
	// each for EPW and TRY and 42 each for WAC and binary, 158 reads in all, against 16 for the
	// share.
	const bool full = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	// The fixed seed makes a failing share repeatable with the same standard library.
	std::mt19937 random(90);
	std::vector<Case> cases;
	for (std::vector<Case> & list : byFormat) {
		std::shuffle(list.begin(), list.end(), random);
		cases.insert(cases.end(), list.begin(), list.begin() + (full ? list.size() : std::min<std::size_t>(4, list.size())));
	}

	KorvinaTest::ScratchDir dir;
	std::size_t row = 17;		// a different row for every case, walking through the year
	std::size_t read = 0, refused = 0;
	for (const Case & c : cases) {
		const Format & f = all[c.format];
		const Component & k = c.k;
		// Advances before use: 17 gives 640, then 640 gives 23691 % 8760 = 6171. The remainder
		// keeps the row inside the year.
		row = (row*37 + 11) % HOURS;
		// The marker is tested first since its value is an ordinary number; nan is spelled out so
		// that the text does not depend on how a stream prints it.
		const std::string text = c.missing ? f.missingText(k.component)
				: std::isnan(c.value) ? std::string("nan") : num(fileValue(f, k.component, c.value));
		const std::string file = dir.write(std::string("c.") + f.extension, f.write(k.component, row, c.value, text));
		SCOPED_TRACE(std::string(f.name) + " " + C6B_NAMES[k.component] + " " + c.what + " " + text);
		ClimateDataLoader loader;
		// The check has to be installed before reading. Without it the loader merely flags values
		// out of range, as the humidity test shows at its end.
		loader.m_valueCheck = &ClimateCond::locationValueProblem;
		KorvinaTest::MessageRecorder quiet;
		++read;
		if (!c.refused) {
			ASSERT_NO_THROW(loader.readClimateData(ZEK::Path(file), false));
			// the format's missing-value marker is no value: read as missing
			EXPECT_EQ(WTX::isMissingClimateValue(loader.m_data[k.component][row]), c.missing);
			continue;
		}
		try {
			loader.readClimateData(ZEK::Path(file), false);
			// Reached only when the reader accepted a value it had to refuse; the test then goes
			// on with the next case.
			ADD_FAILURE() << "taken";
		}
		catch (ZEK::Exception & ex) {
			++refused;
			const std::string m = ex.messageStack().front().m_message;
			// Searching backwards from position 0 can match at the start only, so this means
			// "begins with".
			EXPECT_EQ(m.rfind("Invalid value ", 0), 0u) << allMessages(ex);
			EXPECT_NE(m.find(" in " + f.place(k.component, row)), std::string::npos) << m;
			EXPECT_NE(m.find("of climate data file '" + file + "': "), std::string::npos) << m;
			// The expected reason comes from PhysicalRange itself, with the value converted back
			// to the base unit, so a changed limit needs no change here. The only refused case
			// without a range is nan.
			const std::string problem = k.ranged ? PhysicalRange::problem(k.quantity, c.value*k.factor + k.offset)
												 : std::string("not a finite number.");
			// Compares the end of the message, so nothing may follow the reason.
			EXPECT_EQ(m.substr(m.size() - problem.size()), problem) << m;
		}
	}
	std::cout << "climate files read: " << read << ", refused: " << refused << (full ? " (full sweep)" : " (seeded share)")
			  << std::endl;
}


TEST(ClimateDataRanges, HumidityJustAboveSaturationIsClippedInEveryFormat) {
	KorvinaTest::ScratchDir dir;
	const unsigned int RH = ClimateDataLoader::RelativeHumidity;
	for (const Format & f : formats()) {
		SCOPED_TRACE(f.name);
		// 100.4 % (a sensor's reading) is used as 100 % with a warning naming the line
		const std::size_t row = 4000;
		// WAC receives 1.004, the other text formats 100.4, and the binary file the double itself.
		std::string file = dir.write(std::string("rh.") + f.extension,
									 f.write(RH, row, 100.4, num(fileValue(f, RH, 100.4))));
		ClimateDataLoader loader;
		loader.m_valueCheck = &ClimateCond::locationValueProblem;
		{
			// The inner block limits this recorder to the first read, so its counts are not mixed
			// with messages of the later ones.
			KorvinaTest::MessageRecorder rec;
			ASSERT_NO_THROW(loader.readClimateData(ZEK::Path(file), false));
			// One clipped value must give one warning, and that warning names both the number of
			// values and the first place.
			EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "1 value(s) of climate data file '" + file + "'"), 1);
			EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "the first in " + f.place(RH, row)), 1);
		}
		EXPECT_DOUBLE_EQ(loader.m_data[RH][row], 100);
		// beyond the tolerance: refused
		file = dir.write(std::string("rh2.") + f.extension, f.write(RH, row, 103.5, num(fileValue(f, RH, 103.5))));
		// A new loader, so that neither data nor status of the accepted file can influence the
		// result.
		ClimateDataLoader refusing;
		refusing.m_valueCheck = &ClimateCond::locationValueProblem;
		KorvinaTest::MessageRecorder quiet;
		try {
			refusing.readClimateData(ZEK::Path(file), false);
			ADD_FAILURE() << "taken";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_NE(ex.messageStack().front().m_message.find(f.place(RH, row)), std::string::npos)
					<< ex.messageStack().front().m_message;
		}
		// without a check (the editor's views) the value is read as it is and only flagged
		ClimateDataLoader plain;
		ASSERT_NO_THROW(plain.readClimateData(ZEK::Path(file), false));
		// WAC stores 1.035 and the loader scales it by 100, which may round; hence the tolerance.
		EXPECT_NEAR(plain.m_data[RH][row], 103.5, 1e-9);
		// The status is a set of flags, so only this bit is tested.
		EXPECT_NE(plain.m_dataStatus[RH] & ClimateDataLoader::DS_OutOfRange, 0);
	}
}


TEST(ClimateDataRanges, FieldsThatAreNotWholeNumbersAreRefusedInEveryTextFormat) {
	// a number followed by anything is no number: read as its leading digits it would be a plainly
	// wrong value ("0,99" as 0); blanks around a number are fine
	const struct { const char * text; bool refused; double value; } texts[] = {
		{ "1,5", true, 0 }, { "1.5abc", true, 0 }, { "0,99", true, 0 }, { "1.5.2", true, 0 }, { "--1", true, 0 },
		{ "+-5", true, 0 }, { "++5", true, 0 }, { "+nan", true, 0 }, { "+ 5", true, 0 },
		{ " 1.5 ", false, 1.5 }, { "+1.5", false, 1.5 }, { "1.5e0", false, 1.5 }, { "+.5", false, 0.5 },
	};
	// Every text format has a temperature column, and its file unit equals the loader's, so the
	// same text and expected value serve all of them.
	const unsigned int T = ClimateDataLoader::Temperature;
	// each read is a year of hourly lines: CI reads a seeded half per format, KORVINA_FULL_SWEEP=1 all
	const bool full = std::getenv("KORVINA_FULL_SWEEP") != nullptr;
	// One generator runs on through the formats, so each format draws its own selection from the
	// 13 texts; the share is 13/2 = 6 of them.
	std::mt19937 random(91);
	KorvinaTest::ScratchDir dir;
	for (const Format & f : formats()) {
		// Binary values are not text, so there is nothing to misspell.
		if (std::string(f.extension) == "c6b")
			continue;
		std::vector<std::size_t> order(std::size(texts));
		for (std::size_t i = 0; i < order.size(); ++i)
			order[i] = i;
		std::shuffle(order.begin(), order.end(), random);
		order.resize(full ? order.size() : order.size()/2);
		for (std::size_t i : order) {
			const auto & t = texts[i];
			SCOPED_TRACE(std::string(f.name) + " '" + t.text + "'");
			const std::size_t row = 300;
			const std::string file = dir.write(std::string("n.") + f.extension, f.write(T, row, 0, t.text));
			ClimateDataLoader loader;
			loader.m_valueCheck = &ClimateCond::locationValueProblem;
			KorvinaTest::MessageRecorder quiet;
			if (!t.refused) {
				ASSERT_NO_THROW(loader.readClimateData(ZEK::Path(file), false));
				// Checks the number as well as the acceptance: "+.5" has to arrive as 0.5 and not
				// as 5 or 0.
				EXPECT_DOUBLE_EQ(loader.m_data[T][row], t.value);
				continue;
			}
			try {
				loader.readClimateData(ZEK::Path(file), false);
				ADD_FAILURE() << "taken as " << loader.m_data[T][row];
			}
			catch (ZEK::Exception & ex) {
				const std::string m = allMessages(ex);
				// a comma splits an EPW line into one field more
				if (std::string(f.extension) == "epw" && std::strchr(t.text, ',') != nullptr) {
					EXPECT_NE(m.find("Line #" + std::to_string(row + 9) + " holds 36 fields"), std::string::npos) << m;
					continue;
				}
				// Drops the bracketed part of the EPW and TRY places. A WAC place has no " (", so
				// find gives npos and the whole text is kept.
				const std::string place = f.place(T, row).substr(0, f.place(T, row).find(" ("));
				EXPECT_NE(m.find("'" + ZEK::trimmed(t.text) + "' in " + place), std::string::npos) << m;
				EXPECT_NE(m.find("of climate data file '" + file + "' is not a number."), std::string::npos) << m;
			}
		}
	}
}


namespace {

/*! The file text of the format with its location header fields replaced (latitude 50, longitude 10
	in every written file). */
std::string withLocation(const std::string & ext, const std::string & lat, const std::string & lon) {
	// All data are typical values, so a refusal can only come from the location fields. An
	// extension other than epw and wac is handled as binary.
	const unsigned int T = ClimateDataLoader::Temperature;
	if (ext == "epw") {
		std::string s = epw(T, 0, num(typical(T)));
		// Replaces the first line only; latitude and longitude are its fields 7 and 8, counted
		// from 1.
		return s.replace(0, s.find('\n'), "LOCATION,Town,,DEU,Test,1," + lat + "," + lon + ",1,150");
	}
	if (ext == "wac") {
		std::string s = wac(T, 0, num(typical(T)));
		// The replaced pair keeps its order and its two lines, so the line numbers of the rest do
		// not move.
		const std::string old = "10\tlongitude\n50\tlatitude\n";
		return s.replace(s.find(old), old.size(), lon + "\tlongitude\n" + lat + "\tlatitude\n");
	}
	// binary: the two keys as additional header lines
	std::string b = c6b(T, 0, typical(T));
	std::string header;
	bytes32(header, 3);
	bytes32(header, 9);
	header += "CITY=Town";
	bytes32(header, static_cast<std::uint32_t>(9 + lat.size()));
	header += "LATITUDE=" + lat;
	bytes32(header, static_cast<std::uint32_t>(10 + lon.size()));
	header += "LONGITUDE=" + lon;
	const std::size_t at = 16;		// magic numbers and versions
	return b.replace(at, 4 + 4 + 9, header);
}

} // namespace


TEST(ClimateDataRanges, LocationFieldsOutsideTheGlobeAreRefusedInEveryFormat) {
	// the sun's position follows from the location: latitude 95 or longitude nan would give a
	// plainly wrong radiation on every facade, so the file is refused naming the field
	const struct { const char * lat; const char * lon; const char * refused; const char * reason; } cases[] = {
		{ "95", "10", "latitude", "outside -90 to 90 Deg." },
		{ "-90.5", "10", "latitude", "outside -90 to 90 Deg." },
		{ "nan", "10", "latitude", "not a finite number." },
		{ "50", "-500", "longitude", "outside -180 to 180 Deg." },
		{ "50", "180.01", "longitude", "outside -180 to 180 Deg." },
		{ "50", "nan", "longitude", "not a finite number." },
		{ "50", "inf", "longitude", "not a finite number." },
		{ "90", "-180", nullptr, nullptr },
		{ "-90", "180", nullptr, nullptr },
	};
	// TRY is left out, as its header gives projected coordinates in metres and withLocation() has
	// no branch for it.
	const struct { const char * ext; const char * latPlace; const char * lonPlace; } formats[] = {
		{ "epw", "line 1, field 7", "line 1, field 8" },
		{ "wac", "line 6", "line 5" },
		{ "c6b", "header line #2", "header line #3" },
	};
	KorvinaTest::ScratchDir dir;
	for (const auto & f : formats) {
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string(f.ext) + " latitude " + c.lat + ", longitude " + c.lon);
			const std::string file = dir.write(std::string("loc.") + f.ext, withLocation(f.ext, c.lat, c.lon));
			KorvinaTest::MessageRecorder quiet;
			// No value check is installed here: the location is tested by the loader itself in
			// either case.
			ClimateDataLoader loader;
			// A null name marks the accepted cases. They sit exactly on the limits, so both ends
			// of each interval count as inside.
			if (c.refused == nullptr) {
				ASSERT_NO_THROW(loader.readClimateData(ZEK::Path(file), true));
				EXPECT_DOUBLE_EQ(loader.m_latitudeInDeg, std::stod(c.lat));
				EXPECT_DOUBLE_EQ(loader.m_longitudeInDeg, std::stod(c.lon));
				continue;
			}
			try {
				loader.readClimateData(ZEK::Path(file), true);
				ADD_FAILURE() << "taken: " << loader.m_latitudeInDeg << " " << loader.m_longitudeInDeg;
			}
			catch (ZEK::Exception & ex) {
				const std::string m = allMessages(ex);
				const std::string place = std::string(c.refused) == "latitude" ? f.latPlace : f.lonPlace;
				EXPECT_NE(m.find("Invalid " + std::string(c.refused)), std::string::npos) << m;
				EXPECT_NE(m.find(" in " + place), std::string::npos) << m;
				EXPECT_NE(m.find(c.reason), std::string::npos) << m;
				EXPECT_NE(m.find(file), std::string::npos) << m;
			}
		}
	}
}


TEST(ClimateDataRanges, CountsAndDatesMustBeWholeNumbers) {
	// a count or date field read as its leading digits ("8760.5" as 8760, "7.5" as July) is a
	// plainly wrong file taken silently
	const unsigned int T = ClimateDataLoader::Temperature;
	struct Case { const char * what; std::string text; std::string expected; };
	auto epwWith = [&](std::size_t field, const std::string & v) {
		std::string s = epw(T, 0, num(typical(T)));
		const std::size_t line = s.find("\n2015,1,1,1,") + 1;
		std::vector<std::string> f;
		ZEK::explode(s.substr(line, s.find('\n', line) - line), f, ',', false);
		// Index from 0, while the expected messages count fields from 1.
		f[field] = v;
		std::string joined;
		for (std::size_t i = 0; i < f.size(); ++i)
			joined += (i ? "," : "") + f[i];
		return s.replace(line, s.find('\n', line) - line, joined);
	};
	// Replaces the first occurrence, so the old text needs enough context to be unique: a plain 10
	// also appears as longitude, hence the "\n10\nTown" used below.
	auto wacWith = [&](const std::string & old, const std::string & v) {
		std::string s = wac(T, 0, num(typical(T)));
		return s.replace(s.find(old), old.size(), v);
	};
	// Month 13 is a whole number but no month, so this entry covers the range of the field and not
	// its spelling.
	const std::vector<std::pair<std::string, Case> > cases = {
		{ "epw", { "year", epwWith(0, "2015.5"), "'2015.5' in line 9, field 1 (year)" } },
		{ "epw", { "month", epwWith(1, "1.5"), "'1.5' in line 9, field 2 (month)" } },
		{ "epw", { "day", epwWith(2, "+-1"), "'+-1' in line 9, field 3 (day)" } },
		{ "epw", { "hour", epwWith(3, "1x"), "'1x' in line 9, field 4 (hour)" } },
		{ "epw", { "month 13", epwWith(1, "13"), "'13' in line 9, field 2 (month)" } },
		{ "wac", { "values", wacWith("8760\tvalues", "8760.5\tvalues"), "'8760.5' in line 10 (number of values)" } },
		{ "wac", { "columns", wacWith("9\tcolumns", "9.0\tcolumns"), "'9.0' in line 11 (number of columns)" } },
		{ "wac", { "header lines", wacWith("\n10\nTown", "\n10.5\nTown"), "Error reading number of header lines from line 2." } },
	};
	KorvinaTest::ScratchDir dir;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.first + " " + c.second.what);
		const std::string file = dir.write("n." + c.first, c.second.text);
		KorvinaTest::MessageRecorder quiet;
		ClimateDataLoader loader;
		try {
			loader.readClimateData(ZEK::Path(file), false);
			ADD_FAILURE() << "taken";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_NE(allMessages(ex).find(c.second.expected), std::string::npos) << allMessages(ex);
		}
	}
	// the binary header's start year
	std::string b = c6b(T, 0, typical(T));
	// Same header swap as for the location: two lines now, the second with 10 characters for
	// "STARTYEAR=" and 6 for the value, together 16.
	std::string header;
	bytes32(header, 2);
	bytes32(header, 9);
	header += "CITY=Town";
	bytes32(header, 16);
	header += "STARTYEAR=2015.5";
	b.replace(16, 17, header);
	const std::string file = dir.write("n.c6b", b);
	KorvinaTest::MessageRecorder quiet;
	ClimateDataLoader loader;
	try {
		loader.readClimateData(ZEK::Path(file), false);
		ADD_FAILURE() << "taken as " << loader.m_startYear;
	}
	catch (ZEK::Exception & ex) {
		EXPECT_NE(allMessages(ex).find("'2015.5' in header line #2 is not a whole number."), std::string::npos) << allMessages(ex);
	}
}

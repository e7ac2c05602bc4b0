#ifndef InterfaceTestClimateFilesH
#define InterfaceTestClimateFilesH

// Synthetic hourly EPW weather files for the interface editor tests: the values of every hour
// come from functions of the hour index, so that a test knows what the loader reads.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace InterfaceTest {

/*! Content of a synthetic EPW file. */
struct EpwContent {
	/*! Number of data rows; 8760 is one year without own time points. Rows beyond one year
		continue the calendar into the next year (no 29 February). 0 gives a file with the header
		lines only, which the loader refuses. */
	unsigned int						m_rows = 8760;
	/*! Dry-bulb air temperature in C of hour h (0-based). */
	std::function<double(unsigned int)>	m_temperature = [](unsigned int) { return 10.0; };
	/*! Relative humidity in % of hour h. */
	std::function<double(unsigned int)>	m_relativeHumidity = [](unsigned int) { return 80.0; };
};

/*! Month (1-12) and day of month of the 0-based day of a 365-day year. */
inline void epwDate(unsigned int dayOfYear, int & month, int & day) {
	static const int DAYS[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	month = 1;
	int d = static_cast<int>(dayOfYear);
	while (d >= DAYS[month - 1]) {
		d -= DAYS[month - 1];
		++month;
	}
	day = d + 1;
}

/*! Writes an EPW file with the content to path (replacing it) and returns the path. */
inline std::string writeEpwFile(const std::string & path, const EpwContent & content = EpwContent()) {
	std::ostringstream out;
	out.imbue(std::locale::classic());
	out << "LOCATION,Testhausen,TH,Testland,Synthetic,000000,51.05,13.74,1.0,120.0\n"
		<< "DESIGN CONDITIONS,0\n"
		<< "TYPICAL/EXTREME PERIODS,0\n"
		<< "GROUND TEMPERATURES,0\n"
		<< "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n"
		<< "COMMENTS 1,Synthetic test climate\n"
		<< "COMMENTS 2,\n"
		<< "DATA PERIODS,1,1,Data,Sunday,1/1,12/31\n";
	for (unsigned int h = 0; h < content.m_rows; ++h) {
		const unsigned int dayOfYear = (h / 24) % 365;
		const int year = 2001 + static_cast<int>(h / 8760);
		int month = 1;
		int day = 1;
		epwDate(dayOfYear, month, day);
		out << year << ',' << month << ',' << day << ',' << (h % 24) + 1 << ",60,?,"
			<< content.m_temperature(h) << ",0," << content.m_relativeHumidity(h) << ",101325,"
			<< "0,0,300,0,0,0,0,0,0,0,"			// extraterrestrial, infrared, global, direct, diffuse, illuminances
			<< "180,3,5,5,9999,99999,9,999999999,0,0,0,88,0,0,0\n";	// wind, cover and further fields
	}
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << out.str();
	return path;
}

} // namespace InterfaceTest

#endif // InterfaceTestClimateFilesH

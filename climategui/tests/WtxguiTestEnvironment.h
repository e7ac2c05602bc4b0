#ifndef WtxguiTestEnvironmentH
#define WtxguiTestEnvironmentH

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include <WTX/ClimateDataLoader.h>

namespace WtxguiTest {

/*! Message boxes shown through the dialog seam during a test ("title|text"). */
QStringList & shownBoxes();

/*! An hourly year of data (no time points): each listed component holds 8760 copies of its
	value; the others hold missing values only. City text as given. */
WTX::ClimateDataLoader hourlyYear(const std::vector<std::pair<int, double> > & components,
								  const std::string & city = "Berlin");

/*! Writes the loader as binary climate file (parent folders created); returns the path. */
std::string writeClimateFile(const std::string & path, const WTX::ClimateDataLoader & loader);

/*! A loader with all components complete: every climate quantity group is present. */
WTX::ClimateDataLoader completeYear(const std::string & city = "Berlin");

} // namespace WtxguiTest

#endif // WtxguiTestEnvironmentH

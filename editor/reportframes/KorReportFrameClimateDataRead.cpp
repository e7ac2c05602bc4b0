#include "KorReportFrameClimateDataRead.h"

#include <exception>
#include <string>
#include <vector>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/Project.h>
#include <TABLO/Tablo.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/CSVReader.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/UnitVector.h>

#include "KorOutputReportData.h"
#include "KorProjectHandler.h"

using KORVINA::ClimateCond;

namespace {

const char * const LOCATION = "[readClimateData]";

/*! What a reader delivers: time points in s, values in the value unit. */
struct ClimateFileData {
	std::vector<double>	m_timePoints;
	std::vector<double>	m_values;
	std::string			m_quantity;
	ZEK::Unit			m_valueUnit;
};

/*! Throws when something other than a readable regular file is at the name: a pipe would wait
	for a writer. */
void checkOpenable(const ZEK::Path & path) {
	const QString reason = KorOutputReportData::notOpenedReason(path);
	if (!reason.isEmpty())
		throw ZEK::Exception(ZEK::MessageFormatter("The file '%1' cannot be opened: %2.").arg(path)
							 .arg(reason.toStdString()), LOCATION);
}


/*! Reads column 0 (time) and the value column of a tab-separated file. Throws ZEK::Exception. */
void readDelimitedText(const ZEK::Path & path, unsigned int column, ClimateFileData & data) {
	checkOpenable(path);
	ZEK::CSVReader reader;
	reader.m_separationCharacter = '\t';
	reader.read(path, false, true);
	if (reader.m_values.empty())
		throw ZEK::Exception("Empty file.", LOCATION);
	if (reader.m_nColumns < 2 || column >= reader.m_nColumns)
		throw ZEK::Exception("Not enough columns.", LOCATION);

	std::string valueUnit = column < reader.m_units.size() ? reader.m_units[column] : std::string();
	if (valueUnit.empty())
		valueUnit = "-";
	const std::string timeUnit = reader.m_units.empty() ? std::string() : reader.m_units[0];
	ZEK::UnitVector times;
	try {
		data.m_valueUnit = ZEK::Unit(valueUnit);
		times.m_unit = ZEK::Unit(timeUnit);
	}
	catch (std::exception &) {
		throw ZEK::Exception("Undefined/unknown unit.", LOCATION);
	}
	data.m_quantity = column < reader.m_captions.size() ? reader.m_captions[column] : std::string();

	times.m_data.reserve(reader.m_values.size());
	data.m_values.reserve(reader.m_values.size());
	for (const std::vector<double> & row : reader.m_values) {
		if (row.size() <= column)
			throw ZEK::Exception("Not enough columns.", LOCATION);
		times.m_data.push_back(row[0]);
		data.m_values.push_back(row[column]);
	}
	times.convert(ZEK::Unit("s"));
	data.m_timePoints = times.m_data;
}


/*! Reads the first value column of a result file. Throws ZEK::Exception. */
void readResultFile(const ZEK::Path & path, ClimateFileData & data) {
	checkOpenable(path);
	TABLO::Tablo tablo;
	tablo.read(path);
	data.m_timePoints = tablo.m_timePoints;
	data.m_values = tablo.dataVector();
	data.m_values.resize(data.m_timePoints.size());
	data.m_quantity = tablo.m_quantityKW;
	data.m_valueUnit = ZEK::Unit(tablo.m_valueUnit);
}


/*! Turns n points into 2n - 1 points of a step function: each value holds until 1e-5 s before
	the next time point, so linear interpolation in the spline reproduces the steps. */
void makeSteps(ClimateFileData & data) {
	const std::size_t n = data.m_timePoints.size();
	if (n == 0)
		return;
	std::vector<double> times;
	std::vector<double> values;
	times.reserve(2 * n - 1);
	values.reserve(2 * n - 1);
	for (std::size_t i = 0; i < n; ++i) {
		times.push_back(data.m_timePoints[i]);
		values.push_back(data.m_values[i]);
		if (i + 1 < n) {
			times.push_back(data.m_timePoints[i + 1] - 1e-5);
			values.push_back(data.m_values[i]);
		}
	}
	data.m_timePoints.swap(times);
	data.m_values.swap(values);
}

} // namespace


bool readClimateData(ClimateCond & condition) {
	try {
		if (!condition.m_data.empty())
			return true;
		if (condition.m_kind != ClimateCond::CK_TabulatedData) {
			condition.prepareCalculation();
			return true;
		}

		ZEK::Path path;
		int column = 1;
		condition.m_filename.splitIndexSuffix(path, column);
		if (column < 1)
			column = 1;
		int startYear = 0;
		KorProjectHandler * handler = KorProjectHandler::instance();
		if (handler != nullptr && handler->isValid()) {
			path = handler->replacePathPlaceholders(path);
			startYear = handler->project().m_init.m_intpara[KORVINA::Init::IP_StartYear].value;
		}
		const std::string extension = path.isValid() ? path.extension() : std::string();

		ClimateFileData data;
		if (ZEK::equalNoCase(extension, "ccd")) {
			std::string comment;
			std::string errorLine;
			WTX::ClimateDataLoader loader;
			const int code = loader.readCCDFile(path, data.m_timePoints, data.m_values, comment, data.m_quantity,
												data.m_valueUnit, errorLine);
			if (code != 0)
				return false;
		}
		else if (ZEK::equalNoCase(extension, "csv") || ZEK::equalNoCase(extension, "tsv")
				 || ZEK::equalNoCase(extension, "k6o") || ZEK::equalNoCase(extension, "k6b"))
		{
			// the errors of these readers are the user's to see
			try {
				if (ZEK::equalNoCase(extension, "csv") || ZEK::equalNoCase(extension, "tsv"))
					readDelimitedText(path, static_cast<unsigned int>(column), data);
				else
					readResultFile(path, data);
			}
			catch (ZEK::Exception & ex) {
				ex.writeMessageStack();
				return false;
			}
		}
		else {
			return false;
		}

		if (data.m_values.size() != data.m_timePoints.size())
			return false;
		if (!condition.flagOn(ClimateCond::CF_UseInterpolation))
			makeSteps(data);
		condition.setData(startYear, data.m_timePoints, data.m_values, data.m_quantity, data.m_valueUnit);
		condition.prepareCalculation();
		return true;
	}
	catch (std::exception &) {
		// ZEK::Exception included: the condition is not usable, the chart is left out
		return false;
	}
}
